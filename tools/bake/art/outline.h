#pragma once

#include "bitmap.h"

namespace art {

struct Point {
  double x = 0, y = 0;
};

/// The picture's rectangle with each corner cut off as far as the ink allows, in texels from the
/// bottom left. It still touches all four sides.
std::vector<Point> TightOutline(const Bitmap& picture);

/// A rectangle of texels from the bottom left.
struct TexelBox {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const TexelBox&, const TexelBox&) = default;
};

/// The rectangle round the picture's ink (its texels that are not clear), grown by `margin` on
/// every side but kept within the picture; the whole picture when nothing in it is inked.
TexelBox InkBox(const Bitmap& picture, int margin);

/// The rectangle within `ink` outside which no filtered read of the picture, on any of the
/// `mipLevels` levels halved from it however they lie in the atlas, comes near half its alpha: a
/// picture drawn only where its alpha reaches a half needs no more. Beyond the picture lie its
/// edge texels repeated while `extruded`, and else anything. `ink` when no texel comes near.
TexelBox HalfAlphaBox(const Bitmap& picture, int mipLevels, const TexelBox& ink, bool extruded);

/// How far the four corners of a quad over the whole picture may move in along its bottom and its
/// top, in texels: the bottom's from the left and from the right, then the top's. The narrowed
/// quad still covers every point at which a picture drawn only where its alpha reaches a half
/// (`HalfAlphaBox`) can show, or any of the four points `lineReach` texels to its sides, above and
/// below it, where a line round the picture reads. Each pair is the one that leaves out the most.
struct Taper {
  int bottomLeft = 0, bottomRight = 0, topLeft = 0, topRight = 0;
  friend bool operator==(const Taper&, const Taper&) = default;
};
Taper HalfAlphaTaper(const Bitmap& picture, int mipLevels, bool extruded, int lineReach);

/// Clockwise triangles that fill a simple polygon of either winding, as indices into it.
std::vector<int> Triangulate(const std::vector<Point>& polygon);

}  // namespace art
