#include "atlas.h"

#include <fmt/os.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace art {
namespace {

constexpr int kSmallestSide = 256;
constexpr int kLargestSide = 4096;
constexpr int kPadding = 4;
/// Halving twice uses up the padding; smaller levels would mix neighbouring sprites.
constexpr int kPackedMipLevels = 3;
constexpr int kAllMipLevels = 13;

/// Where each picture's bottom left corner lies, counted from the texture's.
struct Layout {
  int width = 0, height = 0, padding = 0;
  std::vector<std::pair<int, int>> corners;
};

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

/// A picture of its own halves, level after level, down to 1 by 1 or to a side that is odd: the
/// game makes those levels itself, exactly as the graphics device does, while the device makes a
/// level below an odd side its own way, and the first time with a shader compiled for it, which
/// held up the start. A picture such as the vignette or a backdrop covers the screen and is
/// never drawn as small as that level.
int EvenlyHalvedLevels(int width, int height) {
  const auto halves = [](int side) { return side == 1 || side % 2 == 0; };
  int levels = 1;
  for (; levels < kAllMipLevels && (width > 1 || height > 1) && halves(width) && halves(height);
       ++levels) {
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
  }
  return levels;
}

/// Fills rows from the bottom, tallest pictures first.
std::optional<Layout> PackShelves(const std::vector<Picture>& pictures, int width, int height) {
  std::vector<size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, std::greater{},
                           [&](size_t i) { return pictures[i].bitmap.height; });

  Layout layout{width, height, kPadding, std::vector<std::pair<int, int>>(pictures.size())};
  int usedWidth = 0, shelfBottom = 0, shelfTop = 0;
  for (size_t i : order) {
    const Picture& picture = pictures[i];
    if (RoundUp(usedWidth + kPadding, picture.snap) + picture.bitmap.width + kPadding > width) {
      usedWidth = 0;
      shelfBottom = shelfTop;
    }
    const int x = RoundUp(usedWidth + kPadding, picture.snap);
    const int y = RoundUp(shelfBottom + kPadding, picture.snap);
    layout.corners[i] = {x, y};
    usedWidth = x + picture.bitmap.width + kPadding;
    shelfTop = std::max(shelfTop, y + picture.bitmap.height + kPadding);
    if (usedWidth > width || shelfTop > height) return std::nullopt;
  }
  return layout;
}

Layout Pack(const Drawing& drawing, const std::string& name) {
  if (drawing.ownTexture && drawing.pictures.size() == 1) {
    return {drawing.pictures[0].bitmap.width, drawing.pictures[0].bitmap.height, 0, {{0, 0}}};
  }
  for (int width = kSmallestSide, height = kSmallestSide; width <= kLargestSide;
       (width == height ? width : height) *= 2) {
    if (auto layout = PackShelves(drawing.pictures, width, height)) return *layout;
  }
  throw std::runtime_error(
      fmt::format("the sprites of {} do not fit {} texels square", name, kLargestSide));
}

/// How far from a point the texels lie that a filtered read there takes in, at worst: a blend of
/// the four texels round it on the smallest level, each made of a square of 2^(levels-1) texels,
/// and one more for rounding.
int FilterReach(int mipLevels) { return (3 << (std::max(mipLevels, 1) - 1)) / 2 + 1; }

void WriteSprite(fmt::ostream& file, const Picture& picture, int x, int y, int mipLevels,
                 int padding) {
  const Bitmap& bitmap = picture.bitmap;
  file.print("    rect: [{}, {}, {}, {}]\n", x, y, bitmap.width, bitmap.height);
  // Whatever lies outside its ink and the reach of a read reads as clear at every level, so a
  // quad cut to this shows the same picture with fewer pixels.
  const TexelBox ink = InkBox(bitmap, FilterReach(mipLevels));
  if (ink != TexelBox{0, 0, bitmap.width, bitmap.height}) {
    file.print("    ink: [{}, {}, {}, {}]\n", ink.x, ink.y, ink.width, ink.height);
  }
  // A picture drawn only where its alpha reaches a half, as the plants are, needs less.
  // The padding repeats the picture's edges as far as the smallest level reaches.
  const bool extruded = padding >= (1 << (std::max(mipLevels, 1) - 1)) - 1;
  const TexelBox solid = HalfAlphaBox(bitmap, mipLevels, ink, extruded);
  if (solid != ink) {
    file.print("    solid: [{}, {}, {}, {}]\n", solid.x, solid.y, solid.width, solid.height);
  }
  // The trees' quads, which a line round them reads three texels out from, narrowed as far.
  constexpr int kTreeLineReach = 3;
  const Taper taper = HalfAlphaTaper(bitmap, mipLevels, extruded, kTreeLineReach);
  if (taper != Taper{}) {
    file.print("    taper: [{}, {}, {}, {}]\n", taper.bottomLeft, taper.bottomRight, taper.topLeft,
               taper.topRight);
  }
  file.print("    pivot: [{:g}, {:g}]\n", picture.pivot.x / bitmap.width,
             picture.pivot.y / bitmap.height);
  file.print("    pixelsPerUnit: {:g}\n", picture.pixelsPerUnit);
  if (!picture.border.empty()) file.print("    border: [{:g}]\n", fmt::join(picture.border, ", "));
  if (picture.spread > 0) file.print("    spread: {:g}\n", picture.spread);
  if (picture.outline.empty()) return;
  std::vector<std::string> points;
  for (Point point : picture.outline) {
    points.push_back(fmt::format("[{:g}, {:g}]", point.x, point.y));
  }
  file.print("    outline: [{}]\n", fmt::join(points, ", "));
  file.print("    triangles: [{}]\n", fmt::join(Triangulate(picture.outline), ", "));
}

}  // namespace

void WriteAtlas(const Drawing& drawing, const std::string& textureName,
                const std::filesystem::path& stem) {
  const Layout layout = Pack(drawing, textureName);
  std::filesystem::create_directories(stem.parent_path());
  fmt::ostream index = fmt::output_file(stem.string() + ".atlas");
  index.print("texture: \"{}\"\nsize: [{}, {}]\n", textureName, layout.width, layout.height);
  index.print("repeats: {}\npointFiltered: {}\n", drawing.repeats, drawing.pointFiltered);
  const int mipLevels = drawing.pointFiltered ? 1
                        : layout.padding > 0  ? kPackedMipLevels
                                              : EvenlyHalvedLevels(layout.width, layout.height);
  index.print("mipLevels: {}\nsprites:\n", mipLevels);

  Bitmap texture(layout.width, layout.height);
  for (size_t i = 0; i < drawing.pictures.size(); ++i) {
    const Picture& picture = drawing.pictures[i];
    const auto [x, y] = layout.corners[i];
    texture.Paste(picture.bitmap, x, layout.height - y - picture.bitmap.height, layout.padding);
    index.print("  - name: \"{}\"\n    texture: \"{}\"\n", picture.name, textureName);
    WriteSprite(index, picture, x, y, mipLevels, layout.padding);
  }
  texture.SavePng(stem.string() + ".png");
}

}  // namespace art
