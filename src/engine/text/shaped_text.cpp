/*
 * Turns UTF-8 into glyphs that carry their break marks, then cuts them into lines for a given
 * width. The constructor splits the text into runs of one face, shapes each and marks spaces,
 * newlines and places where a line may start. `BreakLines` calls `LineFrom` from one line's end to
 * the next, which needs these marks and advances but no characters. Lines count in glyphs, whereas
 * `OffsetOf` takes a character of the decoded text.
 */
#include "engine/text/shaped_text.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace engine {
namespace {

/// Keeps a text that was given exactly its own width from wrapping on a rounding error.
constexpr float kWidthTolerance = 0.002f;

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == U'\u3000'; }

/// Chinese and Japanese have no spaces, and wrap between any two characters.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// The order of the tests matters: a run of spaces stays with the line before it, and after a space
// even "!" may start a line. "a-b" may break after the dash, "3-5" may not.
bool MayBreakBetween(char32_t before, char32_t after) {
  constexpr std::u32string_view kNeverFirst = U"、。，．！？：；）」』】ー…ゃゅょっャュョッ.,!?:;)";
  constexpr std::u32string_view kNeverLast = U"（「『【(";
  if (IsSpace(after)) return false;
  if (IsSpace(before)) return true;
  if (kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos)
    return false;
  const bool afterDash = (before == '-' || before == U'—') && !(after >= '0' && after <= '9');
  return afterDash || IsIdeographic(before) || IsIdeographic(after);
}

// A character that no face has goes to the first, so `faces` must not be empty.
const FontFace* FaceFor(char32_t character, std::span<const FontFace* const> faces) {
  const auto found = std::ranges::find_if(faces, [&](auto* face) { return face->Has(character); });
  return found == faces.end() ? faces.front() : *found;
}

}  // namespace

ShapedText::ShapedText(std::string_view utf8, std::span<const FontFace* const> faces,
                       float tracking)
    : capHeight(faces.front()->CapHeight()), tracking(tracking) {
  const std::u32string text = DecodeUtf8(utf8);
  for (int first = 0, end = 0; first < std::ssize(text); first = end) {
    const FontFace* face = FaceFor(text[first], faces);
    while (end < std::ssize(text) && FaceFor(text[end], faces) == face) ++end;
    for (const FaceGlyph& shaped : face->Shape(text, first, end - first)) {
      const int at = shaped.character;
      // Several glyphs can share one character, and a line may start at the first of them alone,
      // or a mark would be cut from its letter.
      const bool startsCharacter = glyphs.empty() || glyphs.back().character != at;
      ShapedGlyph glyph{shaped, face, IsSpace(text[at]), text[at] == '\n',
                        startsCharacter && at > 0 && MayBreakBetween(text[at - 1], text[at])};
      // Glyphs without an advance, such as combining marks, get no tracking, or they would widen
      // the gap after their letter.
      if (glyph.advance != 0) glyph.advance += tracking;
      glyphs.push_back(glyph);
    }
  }
}

float ShapedText::WidthOf(int first, int end) const {
  while (end > first && glyphs[end - 1].isSpace) --end;
  // Each advance has tracking behind it, but the last glyph needs none: three of 0.6 with a
  // tracking of 0.1 make 1.7.
  float width = end > first ? -tracking : 0;
  for (int i = first; i < end; ++i) width += glyphs[i].advance;
  return width;
}

TextLine ShapedText::LineFrom(int first, float maxWidth) const {
  int lastBreak = first;
  int end = first;
  for (float width = -tracking; end < std::ssize(glyphs) && !glyphs[end].isNewline; ++end) {
    const ShapedGlyph& glyph = glyphs[end];
    if (glyph.mayStartLine) lastBreak = end;
    width += glyph.advance;
    // Spaces may hang over the edge, and `end > first` gives each line a glyph, so that
    // `BreakLines` moves on. With glyphs of 0.5 and room for 2, "ab cd" overflows at 'd' and goes
    // back to 'c': the line is "ab", 1 wide without its space.
    if (width > maxWidth + kWidthTolerance && end > first && !glyph.isSpace && glyph.advance > 0) {
      const bool splitsWord = lastBreak == first;
      if (!splitsWord) end = lastBreak;
      return {first, end, WidthOf(first, end), splitsWord};
    }
  }
  return {first, end, WidthOf(first, end)};
}

std::vector<TextLine> ShapedText::BreakLines(float maxWidth) const {
  std::vector<TextLine> lines{LineFrom(0, maxWidth)};
  while (lines.back().end < std::ssize(glyphs)) {
    const int end = lines.back().end;
    // The newline itself belongs to no line, so "a\n" gives a second, empty one.
    lines.push_back(LineFrom(glyphs[end].isNewline ? end + 1 : end, maxWidth));
  }
  return lines;
}

float ShapedText::OffsetOf(int character) const {
  float offset = 0;
  for (const ShapedGlyph& glyph : glyphs) {
    if (glyph.character < character) offset += glyph.advance;
  }
  return offset;
}

}  // namespace engine
