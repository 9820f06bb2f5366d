#pragma once

#include "bitmap.h"

namespace art {

/// Replaces the alpha of `picture` by the distance to the edge of `shape`, which is the same
/// drawing at a whole multiple of the size: one half on the edge, 1 at `spread` texels inside and 0
/// at `spread` texels outside.
void WriteDistanceField(const Bitmap& shape, double spread, Bitmap& picture);

}  // namespace art
