#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/platform/core/online_types.h"

namespace skerwind {

/// The text form of a GUID: 36 lower-case hexadecimal digits and hyphens.
std::string GuidText(const LobbyId& guid);
/// Throws `std::invalid_argument` naming a format error when the text is not one.
LobbyId ParseGuid(std::string_view text);

/// Which lobby of which platform a party is in. A missing platform key differs from every text,
/// the empty one too.
class PartyInfo {
 public:
  PartyInfo() { Blank(); }
  PartyInfo(const LobbyId& lobbyID, std::optional<std::string> platform);
  /// Parses "key:guid", with or without a ':' after the GUID; whatever follows that is ignored.
  /// Throws `std::invalid_argument` for a text without ':', and `FormatError` for a bad GUID.
  explicit PartyInfo(std::string_view fromString);

  struct FormatError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };

  void Blank();
  /// A missing platform keeps the present key.
  void Set(std::optional<std::string> platform, const LobbyId& lobbyID);

  const LobbyId& LobbyID() const { return lobbyID; }
  const std::optional<std::string>& platformKey() const { return key; }

  bool operator==(const PartyInfo& other) const;
  bool RawEquals(const PartyInfo& check) const;
  /// Remembered until the value changes.
  int32_t GetHashCode();
  /// "key:guid".
  std::string ToString() const;

 private:
  LobbyId lobbyID{};
  std::optional<std::string> key;
  bool hasGenedHas = false;
  int32_t hashCode = 0;
};

}  // namespace skerwind
