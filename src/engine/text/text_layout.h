#pragma once

#include <limits>
#include <vector>

#include "engine/math/vector.h"
#include "engine/text/shaped_text.h"

namespace engine {

/// How a text is set into a box.
struct TextStyle {
  float size = 14;        ///< The em, in the units of the box.
  float lineSpacing = 1;  ///< As a share of the usual distance between lines.
  Vec2 alignment{0, 1};   ///< From (0, 0) for bottom left to (1, 1) for top right.
  bool wrap = true;
  bool truncate = false;  ///< Leaves out the lines, after the first, that end below the box.
};

struct PlacedGlyph {
  const FontFace* face = nullptr;
  uint32_t index = 0;
  Vec2 pen;  ///< On the baseline, from the box's bottom left corner.
};

/// The room that a text takes when it may be `maxWidth` wide.
Vec2 MeasureText(const ShapedText& text, const TextStyle& style,
                 float maxWidth = std::numeric_limits<float>::infinity());

/// The largest whole size at which the text fits the box with no word split, or else `minSize`.
int BestFitSize(const ShapedText& text, TextStyle style, Vec2 box, int minSize, int maxSize);

/// The glyphs that can be seen. Capitals stand in the middle of their line's height.
std::vector<PlacedGlyph> LayOutText(const ShapedText& text, const TextStyle& style, Vec2 box);

}  // namespace engine
