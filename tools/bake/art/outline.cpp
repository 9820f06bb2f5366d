#include "outline.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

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

TexelBox HalfAlphaBox(const Bitmap& picture, int mipLevels, const TexelBox& ink, bool extruded) {
  // A texel of a halved level is the mean of a square of the picture's, rounded up a little at
  // each halving, and a filtered read blends the texels round it, on one level or two: it comes
  // to half only where one of them comes within those roundings of it. The square may lie any
  // way on the picture; beyond it lie its extruded edges, or what counts as opaque.
  constexpr int kNearHalf = 120;
  // Halved much further, the squares reach past the picture, which counts as opaque, and the
  // whole ink comes near half.
  constexpr int kMostLevels = 4;
  if (mipLevels > kMostLevels) return ink;
  const auto alphaAt = [&](int x, int y) {
    if (!picture.Contains(x, y) && !extruded) return 255;
    return int(
        picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1)).a);
  };
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int level = 0; level < std::max(mipLevels, 1); ++level) {
    const int side = 1 << level, reach = side / 2 + 1;
    for (int row = 1 - side; row < picture.height; ++row) {
      for (int column = 1 - side; column < picture.width; ++column) {
        int sum = 0;
        for (int y = row; y < row + side; ++y) {
          for (int x = column; x < column + side; ++x) sum += alphaAt(x, y);
        }
        if (sum < kNearHalf * side * side) continue;
        left = std::min(left, column - reach);
        right = std::max(right, column + side - 1 + reach);
        top = std::min(top, row - reach);
        bottom = std::max(bottom, row + side - 1 + reach);
      }
    }
  }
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
