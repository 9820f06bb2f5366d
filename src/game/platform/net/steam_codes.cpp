/*
 * Turns result codes and check states into short names for log lines. The functions for the
 * library's codes search a small table through NameOr, while the two for the game's own enums use
 * an array and a switch. All of them fall back to the decimal number, so an unlisted value still
 * yields readable text.
 */
#include "game/platform/net/steam_server.h"

namespace skerwind::SteamCodes {
namespace {

// Searches the pairs in order, so codes may have gaps: SessionResponseName(4) gives
// "LoggedInElsewhere", and 5, which has no pair, gives "5".
std::string NameOr(int code, std::initializer_list<std::pair<int, const char*>> names) {
  for (const auto& [known, name] : names) {
    if (known == code) return name;
  }
  return fmt::to_string(code);
}

}  // namespace

std::string BeginSessionName(int code) {
  return NameOr(code, {{0, "OK"},
                       {1, "InvalidTicket"},
                       {2, "DuplicateRequest"},
                       {3, "InvalidVersion"},
                       {4, "GameMismatch"},
                       {5, "ExpiredTicket"}});
}

std::string SessionResponseName(int code) {
  return NameOr(code, {{0, "OK"},
                       {1, "UserNotConnected"},
                       {4, "LoggedInElsewhere"},
                       {6, "TicketCanceled"},
                       {7, "TicketAlreadyUsed"},
                       {8, "TicketInvalid"}});
}

std::string DenyReasonName(int code) {
  return NameOr(code, {{0, "Invalid"},
                       {1, "InvalidVersion"},
                       {2, "Generic"},
                       {3, "NotLoggedOn"},
                       {6, "LoggedInElsewhere"},
                       {11, "ConnectionLost"},
                       {12, "ConnectionError"},
                       {13, "ResponseTimedOut"},
                       {14, "ValidationStalled"}});
}

std::string StateName(authenticationState state) {
  // Indexed by the enum's value, so the order must follow authenticationState exactly: PASSED is 5
  // and picks the sixth name. A state added there needs its name at the same place here.
  static constexpr const char* kNames[] = {"FAILED_MULTI",
                                           "WAITING",
                                           "FAILED_TICKET_FIRST",
                                           "FAILED_TICKET_SECOND",
                                           "FAILED_USERUPDATE",
                                           "PASSED",
                                           "FAILED_COMPATIBILITY",
                                           "FAILED_CONNECTION_FIRST",
                                           "FAILED_CONNECTION_SECOND"};
  const auto index = static_cast<size_t>(state);
  // A negative value becomes a huge index in the cast to size_t, so this one comparison covers
  // both ends.
  return index < std::size(kNames) ? kNames[index] : fmt::to_string(static_cast<int>(state));
}

std::string ConnectionResultName(authenticationConnectionFirstResult result) {
  switch (result) {
    case authenticationConnectionFirstResult::OK:
      return "OK";
    case authenticationConnectionFirstResult::TICKET:
      return "TICKET";
    case authenticationConnectionFirstResult::NOT_USER:
      return "NOT_USER";
  }
  // Reached only by a value that is none of the enumerators.
  return fmt::to_string(static_cast<int>(result));
}

}  // namespace skerwind::SteamCodes
