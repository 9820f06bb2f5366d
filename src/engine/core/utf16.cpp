/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. `ToUtf16` decodes with
 * `TakeCodePoint` and splits large code points into surrogate pairs; `FromUtf16` joins the pairs
 * again and encodes with `AppendUtf8`. The byte versions only pack and unpack code units around
 * these two. `IsUtf8` walks the text by itself, because it has to refuse what the converters would
 * replace.
 */
#include "engine/core/utf16.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr int kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3FF;
constexpr int kTrailBits = 6;
constexpr uint8_t kTrailMark = 0x80;
constexpr uint8_t kTrailMask = 0x3F;

bool IsSurrogate(char32_t code) { return code >= kFirstHighSurrogate && code <= kLastSurrogate; }
bool IsLowSurrogate(char32_t code) { return IsSurrogate(code) && code >= kFirstLowSurrogate; }

// Takes at least one byte on every call, so a loop over the text ends even on garbage. `text` must
// not be empty. The leading one bits of the first byte give the length: none for ASCII, one for a
// stray trail byte, two to four for a sequence.
char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;
  // Drops the length bits from the lead. For E2 82 AC the length is 3, so 0xE2 & 0x1F leaves 2;
  // the trails make that 0x82 and then 0x20AC.
  char32_t code = lead & (0xFF >> length);
  for (int i = 1; i < length; ++i) {
    // The byte that breaks a sequence stays in `text` and is decoded afresh: E2 41 gives U+FFFD
    // and then "A".
    if (text.empty() || std::countl_one(static_cast<uint8_t>(text[0])) != 1) return kReplacement;
    code = code << kTrailBits | (text[0] & kTrailMask);
    text.remove_prefix(1);
  }
  return IsSurrogate(code) || code > kLastCodePoint ? kReplacement : code;
}

/// The fewest bytes that a code point takes, so that a longer form can be refused.
int Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < kFirstPaired ? 3 : 4;
}

void AppendUtf8(std::string& text, char32_t code) {
  const int trails = code < 0x80 ? 0 : code < 0x800 ? 1 : code < kFirstPaired ? 2 : 3;
  // Only the low byte survives the cast to `char`: with two trails, 0xFF80 >> 2 is 0x3FE0, which
  // leaves the mark 0xE0.
  const unsigned leadMark = trails == 0 ? 0 : 0xFF80 >> trails;
  text += static_cast<char>(leadMark | code >> (trails * kTrailBits));
  for (int i = trails - 1; i >= 0; --i) {
    text += static_cast<char>(kTrailMark | (code >> (i * kTrailBits) & kTrailMask));
  }
}

}  // namespace

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto lead = static_cast<uint8_t>(text.front());
    const int length = std::max(1, std::countl_one(lead));
    // `max` gives ASCII and a stray trail byte the same length of 1, so the value has to tell them
    // apart.
    if (length == 1 && lead >= kTrailMark) return false;
    if (length > 4 || static_cast<size_t>(length) > text.size()) return false;
    char32_t code = lead & (0xFF >> length);
    for (int i = 1; i < length; ++i) {
      if (std::countl_one(static_cast<uint8_t>(text[i])) != 1) return false;
      code = code << kTrailBits | (text[i] & kTrailMask);
    }
    // C0 80 decodes to 0, which needs one byte and not two, so the length check refuses it.
    if (IsSurrogate(code) || code > kLastCodePoint || Utf8Length(code) != length) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  while (!text.empty()) {
    const char32_t code = TakeCodePoint(text);
    if (code < kFirstPaired) {
      units += static_cast<char16_t>(code);
    } else {
      // U+1F600 less 0x10000 is 0xF600; its upper bits give D83D and its lower ten DE00.
      units +=
          static_cast<char16_t>(kFirstHighSurrogate + ((code - kFirstPaired) >> kSurrogateBits));
      units += static_cast<char16_t>(kFirstLowSurrogate + (code & kSurrogateMask));
    }
  }
  return units;
}

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    if (!IsSurrogate(unit)) {
      AppendUtf8(text, unit);
    } else if (!IsLowSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // Steps past the low half too, or the next round would take it for a lone one.
      const char32_t low = units[++i] & kSurrogateMask;
      AppendUtf8(text, kFirstPaired + ((unit & kSurrogateMask) << kSurrogateBits | low));
    } else {
      AppendUtf8(text, kReplacement);
    }
  }
  return text;
}

Bytes ToUtf16Bytes(std::string_view text) {
  Bytes bytes;
  for (const char16_t unit : ToUtf16(text)) {
    bytes.push_back(unit & 0xFF);
    bytes.push_back(unit >> 8);
  }
  return bytes;
}

std::string FromUtf16Bytes(ByteSpan bytes) {
  std::u16string units;
  // Written as `i + 1 < size` because `size - 1` would wrap round for empty input.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) units += bytes[i] | bytes[i + 1] << 8;
  return FromUtf16(units);
}

}  // namespace engine
