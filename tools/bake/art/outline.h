#pragma once

#include "bitmap.h"

namespace art {

struct Point {
  double x = 0, y = 0;
};

/// The picture's rectangle with each corner cut off as far as the ink allows, in texels from the
/// bottom left. It still touches all four sides.
std::vector<Point> TightOutline(const Bitmap& picture);

/// Clockwise triangles that fill a simple polygon of either winding, as indices into it.
std::vector<int> Triangulate(const std::vector<Point>& polygon);

}  // namespace art
