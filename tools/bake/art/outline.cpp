#include "outline.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace art {
namespace {

/// Positive when the way from `a` over `b` to `c` turns left.
double Turn(Point a, Point b, Point c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double CornerCut(const Bitmap& picture, bool right, bool top) {
  int cut = (std::min(picture.width, picture.height) - 1) / 2;
  for (int y = 0; y < cut; ++y) {
    for (int x = 0; x + y < cut; ++x) {
      const int column = right ? picture.width - 1 - x : x, row = top ? y : picture.height - 1 - y;
      if (picture.At(column, row).a > 0) cut = x + y;
    }
  }
  return std::max(0, cut - 1);
}

bool IsEar(const std::vector<Point>& polygon, const std::vector<int>& ring, int a, int b, int c) {
  if (Turn(polygon[a], polygon[b], polygon[c]) > 0) return false;
  return std::ranges::none_of(ring, [&](int i) {
    return i != a && i != b && i != c && Turn(polygon[a], polygon[b], polygon[i]) <= 0 &&
           Turn(polygon[b], polygon[c], polygon[i]) <= 0 &&
           Turn(polygon[c], polygon[a], polygon[i]) <= 0;
  });
}

}  // namespace

std::vector<Point> TightOutline(const Bitmap& picture) {
  const double width = picture.width, height = picture.height;
  std::vector<Point> outline;
  for (auto [right, top] : {std::pair{false, false}, {false, true}, {true, true}, {true, false}}) {
    const double cut = CornerCut(picture, right, top);
    const Point onLevel{right ? width - cut : cut, top ? height : 0};
    const Point onUpright{right ? width : 0, top ? height - cut : cut};
    outline.push_back(right == top ? onLevel : onUpright);
    if (cut > 0) outline.push_back(right == top ? onUpright : onLevel);
  }
  return outline;
}

TexelBox InkBox(const Bitmap& picture, int margin) {
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      if (picture.At(column, row).a == 0) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }
  if (right < 0) return {0, 0, picture.width, picture.height};
  left = std::max(0, left - margin);
  right = std::min(picture.width - 1, right + margin);
  top = std::max(0, top - margin);
  bottom = std::min(picture.height - 1, bottom + margin);
  // Rows count from the top in the bitmap and from the bottom in the box.
  return {left, picture.height - 1 - bottom, right - left + 1, bottom - top + 1};
}

namespace {

/// Halved much further, the squares of a level reach past the picture, which counts as opaque,
/// and the whole ink comes near half.
constexpr int kMostHalvedLevels = 4;

/// Calls `near(left, top, right, bottom)` with each box of texels, in columns and rows from the
/// top left and reaching past the picture, within which a filtered read on one of the levels can
/// come near half its alpha. A texel of a halved level is the mean of a square of the picture's,
/// rounded up a little at each halving, and a filtered read blends the texels round it, on one
/// level or two: it comes to half only where one of them comes within those roundings of it. The
/// square may lie any way on the picture; beyond it lie its extruded edges, or what counts as
/// opaque.
template <class Near>
void ForEachNearHalf(const Bitmap& picture, int mipLevels, bool extruded, Near&& near) {
  constexpr int kNearHalf = 120;
  const auto alphaAt = [&](int x, int y) {
    if (!picture.Contains(x, y) && !extruded) return 255;
    return int(
        picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1)).a);
  };
  for (int level = 0; level < std::max(mipLevels, 1); ++level) {
    const int side = 1 << level, reach = side / 2 + 1;
    for (int row = 1 - side; row < picture.height; ++row) {
      for (int column = 1 - side; column < picture.width; ++column) {
        int sum = 0;
        for (int y = row; y < row + side; ++y) {
          for (int x = column; x < column + side; ++x) sum += alphaAt(x, y);
        }
        if (sum < kNearHalf * side * side) continue;
        near(column - reach, row - reach, column + side - 1 + reach, row + side - 1 + reach);
      }
    }
  }
}

/// The most that one side's corners may move in, at the bottom and at the top, where `inset[r]`
/// is how far row r (from the top) may: the pair with the largest sum whose straight side, from
/// the bottom's to the top's, stays within every row's over the row's height.
std::pair<int, int> SideInsets(const std::vector<int>& inset, int width) {
  const int height = static_cast<int>(inset.size());
  std::pair<int, int> best{0, 0};
  for (int bottom = 0; bottom <= width; ++bottom) {
    double top = width;
    bool fits = true;
    for (int row = 0; row < height && fits; ++row) {
      // The row spans from the share (height - row - 1) / height of the way up to (height - row) /
      // height; the side is straight, so its two ends are enough.
      for (const int below : {height - row - 1, height - row}) {
        const double up = double(below) / height;
        if (up == 0) {
          fits = bottom <= inset[row];
        } else {
          top = std::min(top, (inset[row] - bottom * (1 - up)) / up);
        }
      }
    }
    if (!fits || top < 0) continue;
    const int whole = static_cast<int>(std::floor(top));
    if (bottom + whole > best.first + best.second) best = {bottom, whole};
  }
  return best;
}

}  // namespace

Taper HalfAlphaTaper(const Bitmap& picture, int mipLevels, bool extruded, int lineReach) {
  if (mipLevels > kMostHalvedLevels || picture.width <= 0 || picture.height <= 0) return {};
  const int width = picture.width, height = picture.height;
  // The leftmost and rightmost columns of each row that can show, from the near boxes.
  std::vector<int> left(height, width), right(height, -1);
  ForEachNearHalf(picture, mipLevels, extruded, [&](int x0, int y0, int x1, int y1) {
    for (int row = std::max(y0, 0); row <= std::min(y1, height - 1); ++row) {
      left[row] = std::min(left[row], x0);
      right[row] = std::max(right[row], x1);
    }
  });
  // A point shows where it can, or where a read of the line beside, above or below it can.
  std::vector<int> fromLeft(height, width), fromRight(height, width);
  for (int row = 0; row < height; ++row) {
    for (const auto [other, aside] :
         {std::pair{row, lineReach}, {row - lineReach, 0}, {row + lineReach, 0}}) {
      if (other < 0 || other >= height || right[other] < 0) continue;
      fromLeft[row] = std::min(fromLeft[row], std::max(left[other] - aside, 0));
      fromRight[row] = std::min(fromRight[row], std::max(width - 1 - right[other] - aside, 0));
    }
  }
  if (std::ranges::all_of(fromLeft, [&](int inset) { return inset == width; })) return {};
  auto [bottomLeft, topLeft] = SideInsets(fromLeft, width);
  auto [bottomRight, topRight] = SideInsets(fromRight, width);
  // Beyond the last row that shows, the sides could cross; a corner moved back out still covers
  // all that it did.
  const auto keepApart = [&](int& l, int& r) {
    const int excess = l + r - (width - 1);
    if (excess <= 0) return;
    l = std::max(l - excess / 2, 0);
    r = width - 1 - l;
  };
  keepApart(bottomLeft, bottomRight);
  keepApart(topLeft, topRight);
  return {bottomLeft, bottomRight, topLeft, topRight};
}

TexelBox HalfAlphaBox(const Bitmap& picture, int mipLevels, const TexelBox& ink, bool extruded) {
  if (mipLevels > kMostHalvedLevels) return ink;
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  ForEachNearHalf(picture, mipLevels, extruded, [&](int x0, int y0, int x1, int y1) {
    left = std::min(left, x0);
    right = std::max(right, x1);
    top = std::min(top, y0);
    bottom = std::max(bottom, y1);
  });
  if (right < 0) return ink;
  // Rows count from the top in the bitmap and from the bottom in the box.
  const int inkTop = picture.height - ink.y - ink.height;
  left = std::max(left, ink.x);
  right = std::min(right, ink.x + ink.width - 1);
  top = std::max(top, inkTop);
  bottom = std::min(bottom, inkTop + ink.height - 1);
  if (left > right || top > bottom) return ink;
  return {left, picture.height - 1 - bottom, right - left + 1, bottom - top + 1};
}

std::vector<int> Triangulate(const std::vector<Point>& polygon) {
  std::vector<int> ring(polygon.size()), triangles;
  std::iota(ring.begin(), ring.end(), 0);
  double area = 0;
  for (size_t i = 2; i < polygon.size(); ++i) area += Turn(polygon[0], polygon[i - 1], polygon[i]);
  if (area > 0) std::ranges::reverse(ring);

  for (size_t i = 0, misses = 0; ring.size() >= 3; i = (i + 1) % ring.size()) {
    const size_t tip = (i + 1) % ring.size();
    const int a = ring[i], b = ring[tip], c = ring[(i + 2) % ring.size()];
    if (IsEar(polygon, ring, a, b, c)) {
      triangles.insert(triangles.end(), {a, b, c});
      ring.erase(ring.begin() + tip);
      misses = 0;
    } else if (++misses > ring.size()) {
      throw std::runtime_error("the outline crosses itself");
    }
  }
  return triangles;
}

}  // namespace art
