/*
 * Runs a Steam game server inside the game and checks the identity of the players on its
 * connections. SteamServer starts the service and then creates the player table, the ticket
 * checker and the post box, which all refer back to it. AddPlayer puts players in the table;
 * direct calls and service notifications then change the state of their entries. Update pumps the
 * game server's notifications and counts down unfinished checks, dropping players through the
 * owner's callbacks. One static lock guards the tables of a connection type.
 */
#pragma once

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/host/net/steam_service.h"
#include "engine/host/net/udp_socket.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/core/base_user_info.h"
#include "game/platform/net/base_post_box.h"
#include "game/platform/net/steam_elements.h"

namespace skerwind {

using SteamId = engine::SteamService::SteamId;

/// The state of one player's identity check.
enum class authenticationState : int32_t {
  // A second connection claims an id that is already in the table. Results skip such an entry, so
  // none of them can pass it.
  FAILED_MULTI,
  // The state in which a Steam check starts. An entry still in it when its time runs out is
  // dropped as a timeout.
  WAITING,
  // BeginAuthSession refused the ticket at once.
  FAILED_TICKET_FIRST,
  // The later response to the ticket was not OK.
  FAILED_TICKET_SECOND,
  // The service approved the player, but UpdateUserData then failed.
  FAILED_USERUPDATE,
  // The countdown skips this state, yet a later failed result can still move the entry out of it.
  PASSED,
  // The compatibility request returned no valid call handle.
  FAILED_COMPATIBILITY,
  // SendUserConnectAndAuthenticate failed or found a different id.
  FAILED_CONNECTION_FIRST,
  // The service sent a ClientDeny for the player.
  FAILED_CONNECTION_SECOND,
};

// Tells why the first connection step failed: TICKET when the call failed but found the claimed
// id, NOT_USER when the id it found is not the claimed one.
enum class authenticationConnectionFirstResult : int32_t { OK, TICKET, NOT_USER };

// The library's codes, kept apart by type. 0 is OK for the first two.
enum class BeginAuthSessionResult : int32_t { OK = 0 };
// The separate type also selects the overload of SetAuthenticatedResult and DisconnectText, so a
// cast to the wrong enum would store and explain the code as something else.
enum class AuthSessionResponse : int32_t { OK = 0 };
// Its initial 0 is itself a named reason, "Invalid", so the value means something only in state
// FAILED_CONNECTION_SECOND.
enum class DenyReason : int32_t {};

namespace SteamCodes {

/// The names of the library's codes, from what they mean; a code without one is its number.
std::string BeginSessionName(int code);
std::string SessionResponseName(int code);
std::string DenyReasonName(int code);
std::string StateName(authenticationState state);
std::string ConnectionResultName(authenticationConnectionFirstResult result);

inline constexpr const char* kSteamKey = "steam";
inline constexpr int kAuthenticationAndSecure = 3;

}  // namespace SteamCodes

template <class T>
class SteamServer;

/// One player of the table, copied out, changed and written back.
template <class T>
struct SteamConnectedUser {
  BaseUserInfo baseInfo;
  // The user's own id for a checked Steam player, or an id made by the service for a player of
  // another platform. It stays 0 in a FAILED_MULTI entry, so that removing the entry sends no
  // disconnect for the id's first holder.
  SteamId steamID = 0;
  T connection{};
  // Each path through AddPlayer that stores an entry sets this explicitly.
  authenticationState authenticated = authenticationState::FAILED_MULTI;
  BeginAuthSessionResult authenticatedBeginResult{};
  AuthSessionResponse authenticatedResult{};
  DenyReason denyReasonResult{};
  authenticationConnectionFirstResult connectionResult = authenticationConnectionFirstResult::OK;
  // Runs only while the state is not PASSED; the entry is dropped once this falls below 0.
  float authenticationTimer = 0;  ///< Seconds of unscaled time.
  // Further players on the same connection, each under an id made by the service. They leave
  // before the entry's own player does.
  std::vector<SteamId> guestsID;  ///< Newest last.
};

/// The players on the game's connections, and the timed check of each one's identity. Every
/// operation holds the table's lock, which the owner's callbacks may take again.
template <class T>
class SteamConnections {
 public:
  // Time allowed for the next result of a check, given anew when a step succeeds.
  static constexpr float AUTHENTICATION_TIMER = 20.0f;
  // Time between a failure and the drop.
  static constexpr float AUTHENTICATION_FAIL_TIMER = 1.0f;
  // Works as an upper bound: while the owner forbids a disconnect, the remaining time is cut to at
  // most this.
  static constexpr float AUTHENTICATION_MIN_TIMER = 5.0f;

  using Service = engine::SteamService;
  using Entry = SteamConnectedUser<T>;

  explicit SteamConnections(SteamServer<T>& master) : master(master) {
    // The handler captures this object, so the table must stay at one address while the
    // registration is held.
    notifications = Service::Current().Register(
        Service::Pump::GameServer, [this](const Service::Notification& note) {
          if (auto* pass = std::get_if<Service::ClientApprove>(&note)) {
            OnConnectAndAuthenticateResultPass(pass->steamId);
          } else if (auto* fail = std::get_if<Service::ClientDeny>(&note)) {
            OnConnectAndAuthenticateResultFail(fail->steamId, fail->reason);
          }
        });
  }

  // For code that reads ConnectedUsers directly and must hold the lock for the whole read.
  static std::recursive_mutex& Lock() { return lockConnections; }

  bool IsConnectedUser(const BaseUserInfo& user) const {
    std::scoped_lock lock(lockConnections);
    return std::ranges::any_of(ConnectedUsers, [&](const Entry& e) { return e.baseInfo == user; });
  }

  // Returns the entry's index, or -1. The index holds only while the caller keeps the lock,
  // because an erase shifts later entries down.
  int GetConnection(const T& connection) const {
    std::scoped_lock lock(lockConnections);
    for (size_t i = 0; i < ConnectedUsers.size(); ++i) {
      if (ConnectedUsers[i].connection == connection) return static_cast<int>(i);
    }
    return -1;
  }

  /// True only when a Steam check has begun.
  bool AddPlayer(const BaseUserInfo& user, const T& connection) {
    std::scoped_lock lock(lockConnections);
    Service& steam = Service::Current();
    // A connection already in the table gains a guest instead of a second entry. The given user is
    // not stored, and the result is false because no check begins.
    if (const int index = GetConnection(connection); index >= 0) {
      ConnectedUsers[index].guestsID.push_back(steam.CreateUnauthenticatedUserConnection());
      return false;
    }
    Entry entry{.baseInfo = user, .connection = connection};
    bool started = false;
    if (user.PlatformKey() == SteamCodes::kSteamKey) {
      if (HasSteamEntry(user.UserID())) {
        // Someone else already holds this id: this connection only waits to be dropped, and
        // never shares in the other's check.
        entry.authenticated = authenticationState::FAILED_MULTI;
        entry.authenticationTimer = AUTHENTICATION_FAIL_TIMER;
      } else {
        entry.steamID = user.UserID();
        entry.authenticationTimer = AUTHENTICATION_TIMER;
        entry.authenticated = authenticationState::WAITING;
        // Without a valid handle the entry is still stored, with 1 second left, so that the
        // countdown drops the player and reports the reason.
        if (steam.ComputeNewPlayerCompatibility(entry.steamID) == Service::kInvalidCallHandle) {
          entry.authenticationTimer = AUTHENTICATION_FAIL_TIMER;
          entry.authenticated = authenticationState::FAILED_COMPATIBILITY;
          Log::Error("[Steamworks-Server] Failed compatibility on {}.", user.ToString());
        } else {
          Log::Error("[Steamworks-Server] Authentication {} started.", user.ToString());
          started = true;
        }
      }
    } else {
      // A player of another platform gets an id from the service and counts as passed at once, so
      // the countdown leaves the entry alone.
      entry.steamID = steam.CreateUnauthenticatedUserConnection();
      entry.authenticated = authenticationState::PASSED;
    }
    ConnectedUsers.push_back(std::move(entry));
    return started;
  }

  /// The newest guest of the connection, or its player when it has none.
  void RemovePlayer(const T& connection) {
    std::scoped_lock lock(lockConnections);
    const int index = GetConnection(connection);
    if (index < 0) return;
    Entry& entry = ConnectedUsers[index];
    Service& steam = Service::Current();
    // One call removes one player: a connection with two guests needs three calls, for the newer
    // guest, the older guest and then the player.
    if (!entry.guestsID.empty()) {
      Log::Error("[Steamworks-Server] User left {} [{}].", entry.baseInfo.ToString(),
                 entry.guestsID.size());
      if (entry.guestsID.back() != 0) steam.SendUserDisconnect(entry.guestsID.back());
      entry.guestsID.pop_back();
      return;
    }
    if (entry.steamID != 0) steam.SendUserDisconnect(entry.steamID);
    // Logged before the erase, after which this reference no longer names the entry.
    Log::Error("[Steamworks-Server] User left {}.", entry.baseInfo.ToString());
    ConnectedUsers.erase(ConnectedUsers.begin() + index);
  }

  // Removes the connection's guests and then its player. The index stays valid through the loop
  // because removing a guest moves no entry; only the last call erases one. Returns false for a
  // connection that is not in the table.
  bool RemoveConnection(const T& lostConnection) {
    std::scoped_lock lock(lockConnections);
    const int index = GetConnection(lostConnection);
    if (index < 0) return false;
    while (!ConnectedUsers[index].guestsID.empty()) RemovePlayer(lostConnection);
    RemovePlayer(lostConnection);
    return true;
  }

  /// Always false: the outcome is in the player's entry.
  bool ConnectAndAuthenticate(uint64_t userID, uint32_t userIP, ByteSpan ticket,
                              uint32_t ticketSize) {
    std::scoped_lock lock(lockConnections);
    // While a second connection claims the id, the ticket is not sent and neither entry changes.
    if (HasDuplicate(userID)) return false;
    SteamId found = 0;
    // The stated ticket size is limited to the bytes that are present.
    const bool success = Service::Current().SendUserConnectAndAuthenticate(
        userIP, ticket.first(std::min<size_t>(ticketSize, ticket.size())), found);
    ForEachChecked(userID, [&](Entry& entry) {
      // Success alone is not enough: the service must also have found the id that the player
      // claims.
      if (success && found == userID) {
        entry.authenticationTimer = AUTHENTICATION_TIMER;
        Log::Error("[Steamworks-Server] Authentication part 1 {} passed.",
                   entry.baseInfo.ToString());
        entry.connectionResult = authenticationConnectionFirstResult::OK;
        // The entry passes here already, but a ClientDeny that arrives later still fails it.
        entry.authenticated = authenticationState::PASSED;
      } else {
        entry.authenticated = authenticationState::FAILED_CONNECTION_FIRST;
        entry.connectionResult = found == userID ? authenticationConnectionFirstResult::TICKET
                                                 : authenticationConnectionFirstResult::NOT_USER;
        // The minimum keeps a shorter remaining time: 12 seconds become 1, while 0.4 stays 0.4, so
        // a repeated failure here cannot put off the drop.
        entry.authenticationTimer = std::min(AUTHENTICATION_FAIL_TIMER, entry.authenticationTimer);
        Log::Error(
            "[Steamworks-Server] Authentication connection part 1 {} IP: {} result:{} failed.",
            entry.baseInfo.ToString(), userIP, found);
      }
    });
    return false;
  }

  // Stores the immediate answer to a ticket. OK leaves the state as it was and only restarts the
  // 20 seconds, because the response that decides the check is still to come.
  void SetAuthenticatedResult(uint64_t userID, BeginAuthSessionResult result) {
    std::scoped_lock lock(lockConnections);
    ForEachChecked(userID, [&](Entry& entry) {
      entry.authenticatedBeginResult = result;
      if (result != BeginAuthSessionResult::OK) {
        entry.authenticated = authenticationState::FAILED_TICKET_FIRST;
        entry.authenticationTimer = std::min(AUTHENTICATION_FAIL_TIMER, entry.authenticationTimer);
        Log::Error("[Steamworks-Server] Authentication part 1 {} failed.",
                   entry.baseInfo.ToString());
      } else {
        entry.authenticationTimer = AUTHENTICATION_TIMER;
        Log::Error("[Steamworks-Server] Authentication part 1 {} passed.",
                   entry.baseInfo.ToString());
      }
    });
  }

  // Stores the later response to a ticket, the one that can pass the check.
  void SetAuthenticatedResult(uint64_t userID, AuthSessionResponse response) {
    std::scoped_lock lock(lockConnections);
    ForEachChecked(userID, [&](Entry& entry) {
      entry.authenticatedResult = response;
      if (response != AuthSessionResponse::OK) {
        entry.authenticated = authenticationState::FAILED_TICKET_SECOND;
        entry.authenticationTimer = std::min(AUTHENTICATION_FAIL_TIMER, entry.authenticationTimer);
        Log::Error("[Steamworks-Server] Authentication part 2 {} failed.",
                   entry.baseInfo.ToString());
      } else if (entry.authenticated != authenticationState::PASSED) {
        entry.authenticated = authenticationState::PASSED;
        Log::Error("[Steamworks-Server] Authentication part 2 {} passed.",
                   entry.baseInfo.ToString());
      }
    });
  }

  /// Each frame: counts down every unfinished check and drops those whose time has run out.
  void InforceAuthentication() {
    std::scoped_lock lock(lockConnections);
    for (int i = 0; i < static_cast<int>(ConnectedUsers.size()); ++i) {
      // A copy, so that the connection and the drop reason can still be read after DisconnectUser,
      // which may itself remove the entry from the table.
      Entry entry = ConnectedUsers[i];
      if (entry.authenticated == authenticationState::PASSED) continue;
      // While the owner forbids a disconnect the time is capped but does not run: 20 seconds
      // become 5 and stay 5 until the owner allows it.
      if (!master.CanDisconnectUser()(entry.connection)) {
        entry.authenticationTimer = std::min(entry.authenticationTimer, AUTHENTICATION_MIN_TIMER);
        ConnectedUsers[i] = entry;
        continue;
      }
      entry.authenticationTimer -= Time::UnscaledDelta();
      // Exactly 0 still survives this frame; only a negative time leads to the drop.
      if (entry.authenticationTimer >= 0) {
        ConnectedUsers[i] = entry;
        continue;
      }
      // The owner is told first, while the table still holds the connection; the entry goes
      // afterwards.
      master.DisconnectUser()(entry.connection, DropReason(entry));
      Log::Error("[Steamworks-Server] User {}", DropLine(entry));
      // The erase moves the next entry to this index, so the index steps back to visit it. It is
      // an int because at the first entry it becomes -1 before the loop raises it to 0. False
      // means that the callback had already removed the connection.
      if (RemoveConnection(entry.connection)) --i;
    }
  }

  static std::string DisconnectText(BeginAuthSessionResult result);
  static std::string DisconnectText(AuthSessionResponse result);
  static std::string DisconnectText(DenyReason result);
  static std::string DisconnectText(authenticationConnectionFirstResult result);

  std::vector<Entry> ConnectedUsers;  ///< Readers outside these classes take `Lock()` themselves.

 private:
  // Compares the platform key as well, since a user of another platform may carry the same number.
  // Entries in FAILED_MULTI count too, so a third connection with the id is treated like the
  // second.
  bool HasSteamEntry(uint64_t userID) const {
    return std::ranges::any_of(ConnectedUsers, [&](const Entry& e) {
      return e.baseInfo.UserID() == userID && e.baseInfo.PlatformKey() == SteamCodes::kSteamKey;
    });
  }

  /// A second connection claims this id and waits to be dropped.
  bool HasDuplicate(uint64_t userID) const {
    return std::ranges::any_of(ConnectedUsers, [&](const Entry& e) {
      return e.baseInfo.UserID() == userID && e.baseInfo.PlatformKey() == SteamCodes::kSteamKey &&
             e.authenticated == authenticationState::FAILED_MULTI;
    });
  }

  /// Every Steam entry of that id that a result may change.
  template <class Change>
  void ForEachChecked(uint64_t userID, Change change) {
    // The callback must not add or remove entries, because that would invalidate this loop's
    // iterators.
    for (Entry& entry : ConnectedUsers) {
      if (entry.baseInfo.UserID() != userID ||
          entry.baseInfo.PlatformKey() != SteamCodes::kSteamKey ||
          entry.authenticated == authenticationState::FAILED_MULTI) {
        continue;
      }
      change(entry);
    }
  }

  // Completes the connection path. The state is set to PASSED first and taken back if the service
  // does not accept the player's name.
  void OnConnectAndAuthenticateResultPass(SteamId steamId) {
    std::scoped_lock lock(lockConnections);
    Log::Error("[Steamworks-Server] Authentication pass received for {}.", steamId);
    ForEachChecked(steamId, [&](Entry& entry) {
      entry.authenticationTimer = AUTHENTICATION_TIMER;
      entry.authenticated = authenticationState::PASSED;
      Log::Error(
          "[Steamworks-Server] Authentication connection part 2 {} passed. Authentication "
          "Completed.",
          entry.baseInfo.ToString());
      // For a Steam user called Player1 this gives "[steam] Player1".
      const std::string name =
          "[" + entry.baseInfo.PlatformKey() + "] " + entry.baseInfo.UserName();
      if (!Service::Current().UpdateUserData(entry.steamID, name, 0)) {
        Log::Error("[Steamworks-Server] Failed to Add {} data.", entry.baseInfo.ToString());
        entry.authenticationTimer = AUTHENTICATION_FAIL_TIMER;
        entry.authenticated = authenticationState::FAILED_USERUPDATE;
      }
    });
  }

  // Applies to passed entries as well: the new state lets the countdown see the entry again, and
  // with 1 second set the player is dropped soon after. The reason is kept for the drop text.
  void OnConnectAndAuthenticateResultFail(SteamId steamId, int reason) {
    std::scoped_lock lock(lockConnections);
    Log::Error("[Steamworks-Server] Authentication fail received for {}.", steamId);
    ForEachChecked(steamId, [&](Entry& entry) {
      entry.authenticated = authenticationState::FAILED_CONNECTION_SECOND;
      entry.authenticationTimer = AUTHENTICATION_FAIL_TIMER;
      entry.denyReasonResult = static_cast<DenyReason>(reason);
      Log::Error("[Steamworks-Server] Authentication connection part 2 {} failed.",
                 entry.baseInfo.ToString());
    });
  }

  // Builds the text handed to the owner's DisconnectUser. Each failed state reads the code field
  // that was filled when the state was set; the other code fields may still hold their initial
  // values.
  static std::string DropReason(const Entry& entry) {
    switch (entry.authenticated) {
      case authenticationState::FAILED_MULTI:
        return "Multiple connections on user.";
      case authenticationState::WAITING:
        return "Authentication timeout";
      case authenticationState::FAILED_TICKET_FIRST:
        return DisconnectText(entry.authenticatedBeginResult);
      case authenticationState::FAILED_TICKET_SECOND:
        return DisconnectText(entry.authenticatedResult);
      case authenticationState::FAILED_USERUPDATE:
        return "Failed to update user data.";
      case authenticationState::FAILED_COMPATIBILITY:
        return "None compatible user detected.";
      case authenticationState::FAILED_CONNECTION_FIRST:
        return DisconnectText(entry.connectionResult);
      case authenticationState::FAILED_CONNECTION_SECOND:
        return DisconnectText(entry.denyReasonResult);
      // Covers PASSED, which the countdown never hands over, and values outside the enum.
      default:
        return "Unkown connection problem";
    }
  }

  /// The drop's log line, after "User ".
  static std::string DropLine(const Entry& entry) {
    const std::string who = entry.baseInfo.ToString();
    // Uses the short names from SteamCodes where DropReason uses sentences: FAILED_TICKET_FIRST
    // with code 5 ends in "(ExpiredTicket)".
    switch (entry.authenticated) {
      case authenticationState::FAILED_MULTI:
        return who + " Authentication FAILED_MULTI.";
      case authenticationState::WAITING:
        return who + " Authentication time out.";
      case authenticationState::FAILED_TICKET_FIRST:
        return who + " Authentication FAILED_TICKET_FIRST (" +
               SteamCodes::BeginSessionName(static_cast<int>(entry.authenticatedBeginResult)) +
               ").";
      case authenticationState::FAILED_TICKET_SECOND:
        return who + " Authentication FAILED_TICKET_SECOND (" +
               SteamCodes::SessionResponseName(static_cast<int>(entry.authenticatedResult)) + ").";
      case authenticationState::FAILED_USERUPDATE:
        return who + " Authentication FAILED_USERUPDATE.";
      case authenticationState::FAILED_COMPATIBILITY:
        return who + " FAILED_COMPATIBILITY.";
      case authenticationState::FAILED_CONNECTION_FIRST:
        return who + " Authentication FAILED_CONNECTION_FIRST (" +
               SteamCodes::ConnectionResultName(entry.connectionResult) + ").";
      case authenticationState::FAILED_CONNECTION_SECOND:
        return who + " Authentication FAILED_CONNECTION_SECOND (" +
               SteamCodes::DenyReasonName(static_cast<int>(entry.denyReasonResult)) + ").";
      default:
        return who + " Unkown connection problem.";
    }
  }

  // Recursive because locked methods call each other, as RemoveConnection calls RemovePlayer and
  // that calls GetConnection. Static, so the authenticator and the post box can take it without a
  // table at hand.
  inline static std::recursive_mutex lockConnections;
  SteamServer<T>& master;
  // As the last member it is destroyed first, while the table is still whole.
  Service::Registration notifications;
};

/// The ticket path: this process's Steam client checks a player's ticket.
template <class T>
class SteamAuthenticator {
 public:
  using Service = engine::SteamService;

  explicit SteamAuthenticator(SteamServer<T>& master) : master(master) {
    // Listens on the client's pump, not the game server's, because BeginAuthSession goes through
    // this process's client.
    response = Service::Current().Register(
        Service::Pump::Client, [this](const Service::Notification& note) {
          if (auto* answer = std::get_if<Service::ValidateAuthTicketResponse>(&note)) {
            OnAuthSessionTicketResponse(answer->steamId, answer->response);
          }
        });
  }

  /// Ignored for a user who is not in the table, or whose id a second connection claims.
  void TakeTicket(const BaseUserInfo& userInfo, ByteSpan ticket, int ticketSize) {
    SteamConnections<T>& table = master.Connections();
    // Held from the lookup until the result is stored, so the player cannot leave the table in
    // between.
    std::scoped_lock lock(SteamConnections<T>::Lock());
    if (!table.IsConnectedUser(userInfo) || IsClaimedTwice(table, userInfo.UserID())) return;
    const int result = Service::Current().BeginAuthSession(
        ticket.first(std::clamp<size_t>(ticketSize, 0, ticket.size())), userInfo.UserID());
    // The cast picks the overload for the immediate answer; OnAuthSessionTicketResponse picks the
    // one for the later response.
    table.SetAuthenticatedResult(userInfo.UserID(), static_cast<BeginAuthSessionResult>(result));
  }

  void OnAuthSessionTicketResponse(SteamId steamId, int response) {
    master.Connections().SetAuthenticatedResult(steamId,
                                                static_cast<AuthSessionResponse>(response));
  }

 private:
  // Takes no lock itself; TakeTicket holds it during the scan.
  static bool IsClaimedTwice(const SteamConnections<T>& table, uint64_t userID) {
    return std::ranges::any_of(table.ConnectedUsers, [&](const SteamConnectedUser<T>& e) {
      return e.baseInfo.UserID() == userID && e.baseInfo.PlatformKey() == SteamCodes::kSteamKey &&
             e.authenticated == authenticationState::FAILED_MULTI;
    });
  }

  SteamServer<T>& master;
  Service::Registration response;
};

/// The peer-to-peer post box of the game server. It accepts sessions only from the players and
/// guests of the server's table, and reads the server channel.
template <class T>
class SteamPostBox : public BasePostBox<SteamId> {
 public:
  using Service = engine::SteamService;
  static constexpr size_t kLargestMessage = 999'999;

  // Waits here, and not only in the base class, because these overrides can no longer be reached
  // once this part of the object is destroyed.
  ~SteamPostBox() override { WaitForMessageThreadEnd(); }

  /// Called by the server that made it.
  void SetMaster(SteamServer<T>* server) {
    master = server;
    // Both are the client's notifications, which the owner pumps.
    sessions = Service::Current().Register(
        Service::Pump::Client, [this](const Service::Notification& note) {
          if (auto* request = std::get_if<Service::P2PSessionRequest>(&note)) {
            OnP2PSessionRequest(request->remote);
          } else if (auto* fail = std::get_if<Service::P2PSessionConnectFail>(&note)) {
            OnP2PSessionConnectFail(fail->remote, fail->error);
          }
        });
  }

  /// The server is going: nothing of it may be reached any more.
  void Forget() {
    // ~SteamServer waits for the message thread before it calls Forget, so that thread does not
    // see the pointer change.
    master = nullptr;
    sessions = {};
  }

  void OnDestroy() override { WaitForMessageThreadEnd(); }

  // Accepts a remote whose id is an entry's own or one of its guests'. Entries still being checked
  // count too; an unknown id gets no reply.
  void OnP2PSessionRequest(SteamId remote) {
    if (!master) return;
    // The loop reads the table directly, so it needs the table's lock.
    std::scoped_lock lock(SteamConnections<T>::Lock());
    for (const SteamConnectedUser<T>& entry : master->Connections().ConnectedUsers) {
      if (entry.steamID == remote ||
          std::ranges::find(entry.guestsID, remote) != entry.guestsID.end()) {
        Service::Current().AcceptP2PSessionWithUser(remote);
        return;
      }
    }
  }

  void OnP2PSessionConnectFail(SteamId remote, uint8_t error) {
    Log::Error("[Steamworks-Server] Failed to message user: '{}' because of error '{}'.", remote,
               error);
  }

  void SendNewMessage(SteamId userID, const Bytes& message, int size, bool reliable) override {
    // Sizes from 0 to 999,999 go on; 1,000,000 or a negative size is logged and dropped, and the
    // caller gets no error.
    if (size < 0 || static_cast<size_t>(size) > kLargestMessage) {
      Log::Info(
          "[Steamworks-Server] Failed to send message as size max is '1MB' and message was '{}'.",
          size);
      return;
    }
    // The buffer may be larger than the message, so only its first size bytes are sent, and never
    // more than it holds.
    const size_t length = std::min(static_cast<size_t>(size), message.size());
    Service::Current().SendP2PPacket(
        userID, ByteSpan(message.data(), length),
        reliable ? Service::SendType::Reliable : Service::SendType::UnreliableNoDelay,
        SteamElements::GetChannel(userID));
  }

  // Takes at most one waiting packet. The reset comes first, so that a false result always leaves
  // the message null.
  bool GetMessage(SteamId& senderID, std::unique_ptr<DataReader>& message) override {
    message.reset();
    Service& steam = Service::Current();
    uint32_t size = 0;
    if (!steam.IsP2PPacketAvailable(size, SteamElements::ServerChannel)) return false;
    // The reader takes a share in this buffer, which therefore outlives the call.
    auto bytes = std::make_shared<Bytes>(size);
    uint32_t read = 0;
    steam.ReadP2PPacket(*bytes, read, senderID, SteamElements::ServerChannel);
    message = std::make_unique<DataReader>(std::move(bytes), false);
    return true;
  }

  void ParseMessage(SteamId senderID, DataReader& message) override {
    // Steam already names the sender, so the id at the front of the body is skipped and parsing
    // starts at the record's own fields.
    PlatformMessageBase::SetToAfterFallbackID(&message);
    BasePostBox<SteamId>::ParseMessage(senderID, message);
  }

 private:
  // Not owned; null before SetMaster and after Forget.
  SteamServer<T>* master = nullptr;
  Service::Registration sessions;
};

/// A Steam game server for a session that the game hosts. It acts only when its owner calls it,
/// and the owner calls `Update` each frame. Nothing in the game makes one.
template <class T>
class SteamServer {
 public:
  using Service = engine::SteamService;
  using DisconnectUserCall = std::function<void(const T& connection, const std::string& reason)>;
  using CanDisconnectUserCall = std::function<bool(const T& connection)>;

  // With this default nobody is told of a drop, but the entry still leaves the table.
  static void DoNothingDisconnectUserCall(const T&, const std::string&) {}
  // With this default the countdown is never held back.
  static bool NoCanDisconnectUser(const T&) { return true; }

  SteamServer() {
    // The handler only logs and captures nothing, so it does not depend on this server's address.
    serverNotes = Service::Current().Register(
        Service::Pump::GameServer, [](const Service::Notification& note) {
          if (std::holds_alternative<Service::GCMessageFailed>(note)) {
            Log::Error(
                "[Steamworks-Server] Message failed to reach GC (It may be down temporarily).");
          } else if (auto* fail = std::get_if<Service::ServerConnectFailure>(&note)) {
            Log::Error("[Steamworks-Server] Failed steam connection. Reason: {}", fail->result);
          } else if (std::holds_alternative<Service::ServersConnected>(note)) {
            Log::Error("[Steamworks-Server] Steam connection astablished.");
          } else if (auto* gone = std::get_if<Service::ServersDisconnected>(&note)) {
            Log::Error("[Steamworks-Server] Steam disconnection. Reason: {}", gone->result);
          } else if (auto* policy = std::get_if<Service::PolicyResponse>(&note)) {
            Log::Error("[Steamworks-Server] Steam securit: {}", policy->secure);
          }
        });
  }
  // The table, the authenticator and the post box refer to this object, so it can be neither
  // copied nor moved.
  SteamServer(const SteamServer&) = delete;
  SteamServer& operator=(const SteamServer&) = delete;
  ~SteamServer() {
    // Does nothing when the server is not running, which is why the wait for the post box's thread
    // follows separately.
    ServerShutdown();
    if (postBox) {
      postBox->WaitForMessageThreadEnd();
      postBox->Forget();
      Destroy(postBox);
    }
  }

  // Both return references through which the owner installs its callbacks. An empty function must
  // not be assigned: calling it during the countdown would throw std::bad_function_call.
  DisconnectUserCall& DisconnectUser() { return disconnectUser; }
  CanDisconnectUserCall& CanDisconnectUser() { return canDisconnectUser; }

  void ServerStart(const char* sIP, uint16_t gamePort, uint16_t steamPort, uint16_t steamQueryPort,
                   const std::string& serverVersion, const std::string& serverName,
                   const std::string& productName, const std::string& gameDescription,
                   bool dedicatedServer, bool passwordProtected, int maxPlayers,
                   const std::string& region) {
    Service& steam = Service::Current();
    const uint32_t address = sIP ? AddressOf(sIP) : 0;
    // Mind the ports: this call takes the Steam port before the game port, while ServerStart takes
    // them the other way round.
    initialized = steam.GameServerInit(address, steamPort, gamePort, steamQueryPort,
                                       SteamCodes::kAuthenticationAndSecure, serverVersion);
    // A failure ends here, before the table, the authenticator or the post box is created.
    if (!initialized) {
      Log::Error("[Steamworks-Server] Failed to initialize server.");
      return;
    }
    // The values that describe the server are set before the log-on, as Steam expects.
    steam.SetServerValue("SetServerName", serverName);
    this->gamePort = gamePort;
    steam.SetServerValue("SetProduct", productName);
    steam.SetServerValue("SetGameDescription", gameDescription);
    steam.SetServerValue("SetModDir", productName);
    // Flags travel as text, here "true" or "false".
    steam.SetServerValue("SetDedicatedServer", fmt::to_string(dedicatedServer));
    steam.SetServerValue("SetPasswordProtected", fmt::to_string(passwordProtected));
    steam.SetServerValue("SetMapName", ActiveSceneName());
    steam.SetServerValue("SetMaxPlayerCount", fmt::to_string(maxPlayers));
    steam.SetServerValue("SetRegion", region);
    steam.LogOnAnonymous();
    steam.EnableHeartbeats(true);
    // -1 selects Steam's default interval.
    steam.SetHeartbeatInterval(-1);
    steam.ForceHeartbeat();
    // Each part is created once and kept, so a start after a shutdown goes on with the same table,
    // callbacks and post box.
    if (!connections) connections = std::make_unique<SteamConnections<T>>(*this);
    if (!authenticator) authenticator = std::make_unique<SteamAuthenticator<T>>(*this);
    if (!postBox) MakePostBox();
    Log::Error("[Steamworks-Server] Initialized server.");
  }

  /// Returns only when the post box's thread has ended.
  void ServerShutdown() {
    if (!initialized) return;
    Service::Current().LogOff();
    if (postBox) {
      // The stop must be requested before the wait, which would otherwise have nothing to end it.
      postBox->StopMessageThread();
      postBox->WaitForMessageThreadEnd();
    }
    initialized = false;
    Log::Error("[Steamworks-Server] Server shutdown.");
  }

  /// Pumps the game server's notifications, then enforces the checks.
  void Update() {
    if (!initialized) return;
    // Pumps the game server's notifications only. Ticket responses and peer-to-peer requests are
    // the client's, and the owner must pump those.
    Service::Current().RunGameServerCallbacks();
    connections->InforceAuthentication();
  }

  void SetMapName(const std::string& name) {
    Service::Current().SetServerValue("SetMapName", name);
  }
  void SetMaxPlayers(int count) {
    Service::Current().SetServerValue("SetMaxPlayerCount", fmt::to_string(count));
  }

  /// Shared by every server of the same connection type.
  static bool Initialized() { return initialized; }
  uint32_t GetOwnIP() const {
    const uint32_t ip = Service::Current().GetPublicIP();
    // Reverses the bytes on a little-endian machine, so that 0x01020304 lies in memory as 01 02 03
    // 04 on either kind.
    return std::endian::native == std::endian::little ? __builtin_bswap32(ip) : ip;
  }
  SteamId GetOwnID() const { return Service::Current().GetServerSteamID(); }
  uint16_t GetGamePort() const { return gamePort; }

  // Connections and Authenticator may be called only after a ServerStart that succeeded; until
  // then both pointers are null.
  SteamConnections<T>& Connections() { return *connections; }
  SteamAuthenticator<T>& Authenticator() { return *authenticator; }
  Ref<SteamPostBox<T>> PostBox() const { return postBox; }

 private:
  static uint32_t AddressOf(const char* text) {
    const engine::EndPoint end = engine::EndPoint::Parse(text, 0);
    const uint8_t octets[4] = {
        static_cast<uint8_t>(end.address >> 24), static_cast<uint8_t>(end.address >> 16),
        static_cast<uint8_t>(end.address >> 8), static_cast<uint8_t>(end.address)};
    uint32_t host = 0;
    // Copies the octets in order, so an address of 0x01020304 lies in memory as 1, 2, 3, 4,
    // whatever the machine's byte order.
    std::memcpy(&host, octets, sizeof host);
    return host;
  }

  static std::string ActiveSceneName() {
    const auto scenes = Scene::All();
    // The last scene in the list stands for the active one; with none loaded the map name is
    // empty.
    return scenes.empty() ? std::string() : scenes.back()->Name();
  }

  /// The server has no object of its own, so its post box lives beside the platform manager.
  void MakePostBox() {
    BasePlatformManager* manager = BasePlatformManager::Instance();
    // Without a platform manager the post box gets a scene object of its own.
    const Ref<SceneObject> home =
        manager ? manager->sceneObject : SceneObject::Create("SteamServer");
    postBox = home->AddComponent<SteamPostBox<T>>();
    // The component is built without a server; until this call it has no registration and accepts
    // no session.
    postBox->SetMaster(this);
  }

  DisconnectUserCall disconnectUser = &DoNothingDisconnectUserCall;
  CanDisconnectUserCall canDisconnectUser = &NoCanDisconnectUser;
  inline static bool initialized = false;
  uint16_t gamePort = 0;
  std::unique_ptr<SteamConnections<T>> connections;
  std::unique_ptr<SteamAuthenticator<T>> authenticator;
  Ref<SteamPostBox<T>> postBox;
  Service::Registration serverNotes;
};

// Explains the immediate answer to a ticket. The enum names only OK, so the switch works on the
// numbers; 0 and unlisted codes get the general text.
template <class T>
std::string SteamConnections<T>::DisconnectText(BeginAuthSessionResult result) {
  switch (static_cast<int>(result)) {
    case 1:
      return "Invalid ticket";
    case 2:
      return "Duplicate request";
    case 3:
      return "Invalid steam version";
    case 4:
      return "Game mismatch";
    case 5:
      return "Expired ticket";
    default:
      return "Unkown authentication error";
  }
}

// Explains the later response; codes without a case, such as 2 or 3, get the general text.
template <class T>
std::string SteamConnections<T>::DisconnectText(AuthSessionResponse result) {
  switch (static_cast<int>(result)) {
    case 1:
      return "You're not connected to steam";
    case 4:
      return "You're logged on else where";
    case 6:
      return "Your ticket was canceled";
    case 7:
      return "Ticket already used";
    case 8:
      return "Invalid ticket";
    default:
      return "Unkown authentication error";
  }
}

// Here 0 is a reason like the others and has its own text. Codes 13 and 14 share one sentence,
// though DenyReasonName keeps them apart in the log.
template <class T>
std::string SteamConnections<T>::DisconnectText(DenyReason result) {
  switch (static_cast<int>(result)) {
    case 0:
      return "Access Denied. Invalid connection";
    case 1:
      return "Access Denied. Invalid version";
    case 2:
      return "Access Denied.";
    case 3:
      return "Access Denied. Not logged on";
    case 6:
      return "Access Denied. Logged in else where";
    case 11:
      return "Access Denied. Steam connection lost";
    case 12:
      return "Access Denied. Steam connection error";
    case 13:
    case 14:
      return "Access Denied. Validation timeout";
    default:
      return "Access Denied. Unkown connection error";
  }
}

// OK falls to the general text; an entry in FAILED_CONNECTION_FIRST holds TICKET or NOT_USER.
template <class T>
std::string SteamConnections<T>::DisconnectText(authenticationConnectionFirstResult result) {
  switch (result) {
    case authenticationConnectionFirstResult::TICKET:
      return "Connection Invalid. Invalid ticket.";
    case authenticationConnectionFirstResult::NOT_USER:
      return "Connection Invalid. Failed User Check.";
    default:
      return "Connection Invalid. Unkown connection error";
  }
}

}  // namespace skerwind
