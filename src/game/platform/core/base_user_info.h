#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/bytes.h"
#include "game/prelude.h"

namespace skerwind {

/// Who a user is: an id, the key of the platform that issued it, and a name to show. Two records
/// are the same user when id and key are equal, whatever their names.
class BaseUserInfo {
 public:
  static constexpr std::string_view kNoPlatformKey = "no platform";

  BaseUserInfo() = default;
  BaseUserInfo(uint64_t userID, std::string platformKey, std::string userName);

  /// Parses "key:id:name". Throws `std::invalid_argument` for anything else.
  explicit BaseUserInfo(std::string_view text);

  /// Parses what `AddToArray` wrote at `readPoint`, looking at the first `size` bytes (0: all).
  /// Bytes that end early give the fields that were whole. `readEnd` is where reading stopped.
  BaseUserInfo(ByteSpan bytes, int readPoint, int& readEnd, int size = 0);

  uint64_t UserID() const { return userID; }
  const std::string& PlatformKey() const { return platformKey; }
  const std::string& UserName() const { return userName; }

  /// Makes this nobody: id 0, no platform, no name.
  void Blank();
  /// Without a key, the present one stays.
  void Set(uint64_t id, std::optional<std::string> key, std::string name);
  void Set(const BaseUserInfo& other) { *this = other; }

  bool operator==(const BaseUserInfo& other) const;
  /// Compares the names too.
  bool RawEquals(const BaseUserInfo& other) const;
  int32_t GetHashCode() const;

  std::string ToString() const;

  /// The byte form holds up to 255 UTF-16 code units of the key and of the name.
  int GetByteSize() const;
  /// Writes the byte form and returns the offset after it, or returns `start` if it does not fit.
  int AddToArray(std::span<uint8_t> target, int start) const;

 private:
  Bytes ToBytes() const;

  uint64_t userID = 0;
  std::string platformKey;
  std::string userName;
};

}  // namespace skerwind

template <>
struct std::hash<skerwind::BaseUserInfo> {
  size_t operator()(const skerwind::BaseUserInfo& user) const { return user.GetHashCode(); }
};
