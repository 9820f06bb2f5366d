/*
 * Converts a user record to and from two forms, the text "key:id:name" and a byte form. The bytes
 * are the id in eight bytes, lowest first, then the key and the name, each as a count byte
 * followed by that many UTF-16 units. ToBytes writes this layout and the byte constructor reads it
 * back, so the two must change together.
 */
#include "game/platform/core/base_user_info.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "engine/core/utf16.h"
#include "engine/math/hash.h"

namespace skerwind {
namespace {

constexpr size_t kMaxTextUnits = 255;
constexpr size_t kUnitSize = sizeof(char16_t);
constexpr size_t kIdSize = sizeof(uint64_t);

void AppendText(Bytes& bytes, std::string_view text) {
  const Bytes units = ToUtf16Bytes(text);
  // The count has to fit in one byte, so a text of 300 units is cut to 255, which take 510 bytes.
  const size_t count = std::min(units.size() / kUnitSize, kMaxTextUnits);
  bytes.push_back(count);
  bytes.insert(bytes.end(), units.begin(), units.begin() + count * kUnitSize);
}

bool TakeId(ByteSpan& rest, uint64_t& id) {
  if (rest.size() < kIdSize) return false;
  // Bits are only added, so `id` must be 0 on entry. Bytes 1, 2 and six zeros give 1 + 2 * 256 =
  // 513.
  for (size_t i = 0; i < kIdSize; ++i) id |= uint64_t{rest[i]} << (8 * i);
  rest = rest.subspan(kIdSize);
  return true;
}

/// Leaves `rest` as it was when the text is not whole, so that reading ends after the last field
/// that is.
bool TakeText(ByteSpan& rest, std::string& text) {
  if (rest.empty()) return false;
  const size_t size = rest.front() * kUnitSize;
  if (rest.size() - 1 < size) return false;
  text = FromUtf16Bytes(rest.subspan(1, size));
  rest = rest.subspan(1 + size);
  return true;
}

}  // namespace

BaseUserInfo::BaseUserInfo(uint64_t userID, std::string platformKey, std::string userName)
    : userID(userID), platformKey(std::move(platformKey)), userName(std::move(userName)) {}

BaseUserInfo::BaseUserInfo(std::string_view text) {
  const size_t keyEnd = text.find(':');
  // With no colon at all, `keyEnd + 1` wraps round to 0 and this search fails too, so one check
  // covers both colons.
  const size_t idEnd = text.find(':', keyEnd + 1);
  if (idEnd != text.npos) {
    const auto [end, error] = std::from_chars(&text[keyEnd + 1], &text[idEnd], userID);
    platformKey = text.substr(0, keyEnd);
    userName = text.substr(idEnd + 1);
    // The number must fill the whole space between the colons: "key:12x:Ann" stops at the x and
    // throws. Later colons belong to the name, so "key:7:a:b" gives the name "a:b".
    if (error == std::errc() && end == &text[idEnd]) return;
  }
  throw std::invalid_argument(fmt::format("'{}' is not of the form key:id:name", text));
}

BaseUserInfo::BaseUserInfo(ByteSpan bytes, int readPoint, int& readEnd, int size) {
  readEnd = readPoint;
  if (size > 0 && size < std::ssize(bytes)) bytes = bytes.first(size);
  if (readPoint < 0 || readPoint > std::ssize(bytes)) return;
  ByteSpan rest = bytes.subspan(readPoint);
  // Stops at the first field that is not whole. Key "ab" and name "c" read from 0 end at 8 + 5 + 3
  // = 16.
  if (TakeId(rest, userID) && TakeText(rest, platformKey)) TakeText(rest, userName);
  readEnd = bytes.size() - rest.size();
}

void BaseUserInfo::Blank() { Set(0, std::string(kNoPlatformKey), ""); }

void BaseUserInfo::Set(uint64_t id, std::optional<std::string> key, std::string name) {
  userID = id;
  if (key) platformKey = std::move(*key);
  userName = std::move(name);
}

bool BaseUserInfo::operator==(const BaseUserInfo& other) const {
  return userID == other.userID && platformKey == other.platformKey;
}

bool BaseUserInfo::RawEquals(const BaseUserInfo& other) const {
  return *this == other && userName == other.userName;
}

int32_t BaseUserInfo::GetHashCode() const {
  // The name is left out because records that compare equal must hash alike.
  return static_cast<int32_t>(Hash(fmt::format("{}-{}", platformKey, userID)));
}

std::string BaseUserInfo::ToString() const {
  return fmt::format("{}:{}:{}", platformKey, userID, userName);
}

int BaseUserInfo::GetByteSize() const { return ToBytes().size(); }

int BaseUserInfo::AddToArray(std::span<uint8_t> target, int start) const {
  const Bytes bytes = ToBytes();
  // The negative test comes first, since the sum after it is unsigned.
  if (start < 0 || target.size() < start + bytes.size()) return start;
  std::ranges::copy(bytes, target.begin() + start);
  return start + bytes.size();
}

Bytes BaseUserInfo::ToBytes() const {
  Bytes bytes;
  for (size_t i = 0; i < kIdSize; ++i) bytes.push_back(userID >> (8 * i));
  AppendText(bytes, platformKey);
  AppendText(bytes, userName);
  return bytes;
}

}  // namespace skerwind
