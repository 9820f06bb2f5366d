/*
 * Converts lobby GUIDs to and from text and builds the party's parsing, comparison, hash and
 * "key:guid" form on that. GuidText and ParseGuid share one byte-order table, so each undoes the
 * other. Blank and Set change the value and clear the flag that lets GetHashCode reuse its stored
 * result.
 */
#include "game/platform/net/party_info.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/math/hash.h"

namespace skerwind {
namespace {

/// Byte order of the text form: the first three fields are written most significant first, and
/// the 16-byte form keeps them least significant first.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr size_t kGuidTextLength = 36;

}  // namespace

std::string GuidText(const LobbyId& guid) {
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Leading bytes 33 22 11 00 55 44 77 66 come out as "00112233-4455-6677"; the hyphens stand
    // before bytes 4, 6, 8 and 10.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += fmt::format("{:02x}", guid[kTextOrder[i]]);
  }
  return text;
}

LobbyId ParseGuid(std::string_view text) {
  if (text.size() != kGuidTextLength) {
    throw PartyInfo::FormatError(fmt::format("'{}' is not a GUID", text));
  }
  LobbyId guid{};
  size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    if (at == 8 || at == 13 || at == 18 || at == 23) {
      if (text[at] != '-') throw PartyInfo::FormatError(fmt::format("'{}' is not a GUID", text));
      ++at;
    }
    uint8_t byte = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 2, byte, 16);
    // The end check rejects a pair such as "4g", where from_chars stops after one valid digit and
    // reports no error.
    if (error != std::errc() || end != text.data() + at + 2) {
      throw PartyInfo::FormatError(fmt::format("'{}' is not a GUID", text));
    }
    guid[kTextOrder[i]] = byte;
    at += 2;
  }
  return guid;
}

PartyInfo::PartyInfo(const LobbyId& lobbyID, std::optional<std::string> platform)
    : lobbyID(lobbyID), key(std::move(platform)) {}

PartyInfo::PartyInfo(std::string_view fromString) {
  Blank();
  const size_t first = fromString.find(':');
  if (fromString.empty() || first == std::string_view::npos) {
    throw std::invalid_argument(fmt::format("'{}' holds no party", fromString));
  }
  key = std::string(fromString.substr(0, first));
  // The text that `ToString` writes ends with the GUID, so the end of the text also closes it.
  const size_t second = fromString.find(':', first + 1);
  const size_t end = second == std::string_view::npos ? fromString.size() : second;
  lobbyID = ParseGuid(fromString.substr(first + 1, end - first - 1));
}

void PartyInfo::Blank() {
  lobbyID = {};
  key = "no platform";
  hasGenedHas = false;
}

void PartyInfo::Set(std::optional<std::string> platform, const LobbyId& lobby) {
  lobbyID = lobby;
  if (platform) key = std::move(platform);
  hasGenedHas = false;
}

bool PartyInfo::operator==(const PartyInfo& other) const {
  return key == other.key && lobbyID == other.lobbyID;
}

bool PartyInfo::RawEquals(const PartyInfo& check) const {
  return lobbyID == check.lobbyID && key == check.key;
}

int32_t PartyInfo::GetHashCode() {
  if (hasGenedHas) return hashCode;
  hasGenedHas = true;
  // Without a key the GUID is left out, so all such parties share one hash; equal values still
  // hash alike.
  const std::string text = key ? *key + "-" + GuidText(lobbyID) : "-";
  hashCode = static_cast<int32_t>(Hash(std::string_view(text)));
  return hashCode;
}

// A missing key is written as empty, so reading the text back gives an empty key, which differs
// from the missing one.
std::string PartyInfo::ToString() const { return key.value_or("") + ":" + GuidText(lobbyID); }

}  // namespace skerwind
