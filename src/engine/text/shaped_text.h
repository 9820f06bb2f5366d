#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_face.h"

namespace engine {

struct ShapedGlyph : FaceGlyph {
  const FontFace* face = nullptr;
  bool isSpace = false;
  bool isNewline = false;
  bool mayStartLine = false;
};

/// A run of glyphs that makes one line, without the spaces at which it was wrapped.
struct TextLine {
  int first = 0;
  int end = 0;
  float width = 0;          ///< In ems.
  bool splitsWord = false;  ///< It ends inside a word that is longer than a whole line.
};

/// A text as glyphs. It is measured in ems, so one shaping serves every size.
class ShapedText {
 public:
  ShapedText() = default;
  /// Each character comes from the first of `faces` that has it. `tracking` widens every glyph.
  ShapedText(std::string_view utf8, std::span<const FontFace* const> faces, float tracking = 0);

  const std::vector<ShapedGlyph>& Glyphs() const { return glyphs; }
  float CapHeight() const { return capHeight; }

  /// Breaks at newlines, and wherever a line would grow past `maxWidth` ems. Gives at least one.
  std::vector<TextLine> BreakLines(float maxWidth) const;

  /// The pen's place before a character, in ems, when the text is set on one line.
  float OffsetOf(int character) const;

 private:
  TextLine LineFrom(int first, float maxWidth) const;
  float WidthOf(int first, int end) const;

  std::vector<ShapedGlyph> glyphs;
  float capHeight = 0;
  float tracking = 0;
};

}  // namespace engine
