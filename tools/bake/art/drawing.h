#pragma once

#include <string>

#include "bitmap.h"
#include "outline.h"

namespace art {

/// One sprite, drawn but not yet placed. Lengths are in texels from its bottom left corner.
struct Picture {
  std::string name;
  Bitmap bitmap;
  Point pivot;
  std::vector<double> border;  ///< Left, bottom, right, top.
  std::vector<Point> outline;  ///< Empty for the whole rectangle.
  double pixelsPerUnit = 0;
  double spread = 0;  ///< Of the distance field in its alpha; 0 for plain coverage.
  int snap = 0;       ///< Its corner in the atlas lies on a multiple of this.
};

/// What one SVG file gives. docs/art.md lists the attributes that steer it.
struct Drawing {
  std::vector<Picture> pictures;
  bool ownTexture = false;  ///< It does not share its folder's atlas.
  bool repeats = false;
  bool pointFiltered = false;
};

/// Draws every sprite of an SVG file. `name` is that of its only sprite, or the prefix of several.
Drawing LoadDrawing(const std::filesystem::path& file, const std::string& name);

}  // namespace art
