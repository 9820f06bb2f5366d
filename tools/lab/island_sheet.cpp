/*
 * Lays pictures out in a grid on one image and draws captions with a built-in dot font. The
 * constructor fixes the grid and the image's size, so a tile's spot follows from its index alone
 * and tiles can be placed in any order. Place checks, shrinks and pastes the picture, then hands
 * the caption to Write, which draws on whatever image it is given.
 */
#include "lab/island_sheet.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lab {

using namespace engine;

namespace {

constexpr Color32 kPaper(0x23, 0x26, 0x2B);
constexpr Color32 kInk(0xEF, 0xE6, 0xD2);

/// Three dots wide and five high, top row first, the highest bit on the left.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
constexpr std::array<uint8_t, 5> kCross{0, 5, 2, 5, 0};
constexpr std::array<uint8_t, 5> kHash{5, 7, 5, 7, 5};
constexpr std::array<uint8_t, 5> kDash{0, 0, 7, 0, 0};
constexpr std::array<uint8_t, 5> kBlank{0, 0, 0, 0, 0};

const std::array<uint8_t, 5>& Glyph(char c) {
  if (c >= '0' && c <= '9') return kDigits.at(static_cast<size_t>(c - '0'));
  if (c == 'x') return kCross;
  if (c == '#') return kHash;
  if (c == '-') return kDash;
  return kBlank;
}

}  // namespace

// Rows are rounded up: 8 tiles in at most 6 columns give (8 + 5) / 6 = 2 rows. Gaps also run round
// the outside, hence one more than there are columns or rows.
ContactSheet::ContactSheet(int count, Vec2Int tile, int maxColumns)
    : tile(tile),
      count(count),
      columns(std::clamp(count, 1, std::max(maxColumns, 1))),
      rows((count + columns - 1) / columns),
      image(columns * tile.x + (columns + 1) * kGap,
            rows * (tile.y + kCaptionHeight) + (rows + 1) * kGap, kPaper) {
  if (count < 1 || tile.x < 1 || tile.y < 1) throw std::invalid_argument("an empty contact sheet");
}

void ContactSheet::Place(int index, const Image& picture, std::string_view caption) {
  if (index < 0 || index >= count) throw std::out_of_range("no such tile on the sheet");
  const int column = index % columns;
  const int row = index / columns;
  // Rows are counted from the top, pixels from the bottom.
  const int left = kGap + column * (tile.x + kGap);
  const int top = image.height - kGap - row * (tile.y + kCaptionHeight + kGap);
  // The division rounds down, so the product is compared again: for a tile 315 wide, a picture 700
  // wide gives 2, but 2 * 315 is 630 and it is refused.
  const int factor = picture.width / tile.x;
  if (factor < 1 || picture.width != tile.x * factor || picture.height != tile.y * factor) {
    throw std::invalid_argument("a tile's picture must be a whole multiple of the tile");
  }
  image.Paste(picture.Reduced(factor), left, top - tile.y);
  const int dot = 3;
  Write(image, {left + 6, top - tile.y - (kCaptionHeight - 5 * dot) / 2}, caption, dot, kInk);
  ++filled;
}

void ContactSheet::Write(Image& image, Vec2Int topLeft, std::string_view text, int dot,
                         Color32 ink) {
  int x = topLeft.x;
  for (const char c : text) {
    const std::array<uint8_t, 5>& glyph = Glyph(c);
    for (int row = 0; row < 5; ++row) {
      for (int bit = 0; bit < 3; ++bit) {
        // The mask runs 4, 2, 1 from left to right, so a row of 6 inks the left two dots.
        if ((glyph.at(static_cast<size_t>(row)) & (4 >> bit)) == 0) continue;
        for (int dy = 0; dy < dot; ++dy) {
          for (int dx = 0; dx < dot; ++dx) {
            const int px = x + bit * dot + dx;
            const int py = topLeft.y - row * dot - dy;
            // Clips at the image's edge only; a caption wider than its tile runs on into the next.
            if (px >= 0 && py >= 0 && px < image.width && py < image.height) {
              image.At(px, py) = ink;
            }
          }
        }
      }
    }
    x += 4 * dot;
  }
}

}  // namespace lab
