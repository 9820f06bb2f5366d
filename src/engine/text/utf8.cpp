/*
 * Converts between UTF-8 and UTF-32: decoding takes one character, or one replacement for a broken
 * sequence, off the front of the text until none is left, and encoding sizes a character first and
 * then writes its lead and tail bytes.
 */
#include "engine/text/utf8.h"

#include <bit>
#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr int kBitsPerTailByte = 6;
constexpr uint8_t kTailBits = 0x3F;

bool IsTailByte(char byte) { return std::countl_one(uint8_t(byte)) == 1; }

// A broken sequence leaves the byte that broke it in `text`, to start the next character. For E2
// 82 AC the length is 3 and the lead gives 2, then 0x82, then 0x20AC.
char32_t TakeCharacter(std::string_view& text) {
  const uint8_t lead = text.front();
  text.remove_prefix(1);
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;
  char32_t character = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (text.empty() || !IsTailByte(text.front())) return kReplacement;
    character = character << kBitsPerTailByte | (text.front() & kTailBits);
    text.remove_prefix(1);
  }
  return character <= kLastCharacter ? character : kReplacement;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += TakeCharacter(text);
  return characters;
}

std::string EncodeUtf8(std::u32string_view text) {
  constexpr uint8_t kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
  std::string bytes;
  for (const char32_t character : text) {
    // 0x20AC passes two of the limits, so it gets two tail bytes and the lead 0xE0 | 2.
    int tail = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
    bytes += char(kLeads[tail] | character >> tail * kBitsPerTailByte);
    while (tail-- > 0) bytes += char(0x80 | (character >> tail * kBitsPerTailByte & kTailBits));
  }
  return bytes;
}

}  // namespace engine
