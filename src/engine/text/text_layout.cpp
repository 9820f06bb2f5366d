/*
 * Sets shaped text into a box by scaling its em lengths with the style's size. Measuring, fitting
 * and placing share `Lines` and `Height`, so they agree on the breaks and on the room taken.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

namespace engine {
namespace {

/// In ems, and the same for every face, so that a fallback does not move the lines.
constexpr float kLineHeight = 1.25f;
// In the units of the box, so that a box of just the measured size still fits after rounding.
constexpr float kFitTolerance = 0.01f;

std::vector<TextLine> Lines(const ShapedText& text, const TextStyle& style, float maxWidth) {
  // A box 280 wide at size 14 holds 20 ems. Without wrapping, newlines alone break.
  return text.BreakLines(style.wrap ? maxWidth / style.size
                                    : std::numeric_limits<float>::infinity());
}

float Height(size_t lineCount, const TextStyle& style) {
  // `lineSpacing` stretches the lines after the first: three at size 10 and spacing 2 take 12.5 *
  // 5 = 62.5. The count must not be 0, as the unsigned subtraction would wrap.
  return style.size * kLineHeight * (1 + (lineCount - 1) * style.lineSpacing);
}

Vec2 Extent(const std::vector<TextLine>& lines, const TextStyle& style) {
  const float widest = std::ranges::max(lines, {}, &TextLine::width).width;
  return {widest * style.size, Height(lines.size(), style)};
}

bool Fits(const ShapedText& text, const TextStyle& style, Vec2 box) {
  const std::vector<TextLine> lines = Lines(text, style, box.x);
  const Vec2 extent = Extent(lines, style);
  return extent.x <= box.x + kFitTolerance && extent.y <= box.y + kFitTolerance &&
         std::ranges::none_of(lines, &TextLine::splitsWord);
}

}  // namespace

Vec2 MeasureText(const ShapedText& text, const TextStyle& style, float maxWidth) {
  return Extent(Lines(text, style, maxWidth), style);
}

int BestFitSize(const ShapedText& text, TextStyle style, Vec2 box, int minSize, int maxSize) {
  minSize = std::min(minSize, maxSize);
  while (minSize < maxSize) {
    // Rounded up, so that the range shrinks each time: 10 to 11 tries 11, where rounding down
    // would try 10 for ever. The search relies on smaller sizes fitting wherever a larger one
    // does.
    const int size = (minSize + maxSize + 1) / 2;
    style.size = size;
    if (Fits(text, style, box)) {
      minSize = size;
    } else {
      maxSize = size - 1;
    }
  }
  return minSize;
}

std::vector<PlacedGlyph> LayOutText(const ShapedText& text, const TextStyle& style, Vec2 box) {
  std::vector<TextLine> lines = Lines(text, style, box.x);
  while (style.truncate && lines.size() > 1 &&
         Height(lines.size(), style) > box.y + kFitTolerance) {
    lines.pop_back();
  }
  const float height = Height(lines.size(), style);
  // Alignment 1 puts the top at the box's top, and 0 puts the text's bottom at the box's bottom.
  const float top = (box.y - height) * style.alignment.y + height;
  // At size 10 with capitals of 0.7, the baseline lies 9.75 below the top, leaving 2.75 above and
  // below the capitals in a line of 12.5.
  float baseline = top - style.size * (kLineHeight + text.CapHeight()) / 2;

  std::vector<PlacedGlyph> placed;
  for (const TextLine& line : lines) {
    float pen = (box.x - line.width * style.size) * style.alignment.x;
    for (int i = line.first; i < line.end; ++i) {
      const ShapedGlyph& glyph = text.Glyphs()[i];
      if (!glyph.isSpace) {
        placed.push_back(
            {glyph.face,
             glyph.index,
             {pen + glyph.offsetX * style.size, baseline + glyph.offsetY * style.size}});
      }
      // Spaces are not placed but still move the pen.
      pen += glyph.advance * style.size;
    }
    baseline -= style.size * kLineHeight * style.lineSpacing;
  }
  return placed;
}

}  // namespace engine
