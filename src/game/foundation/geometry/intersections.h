#pragma once

#include "engine/math/matrix.h"
#include "game/prelude.h"

namespace skerwind::Intersections {

/// An oriented box: a centre and three whole edges.
struct OBB {
  Vec3 pos, forward, right, up;

  OBB() = default;
  /// The unit cube around the origin as `matrix` places it.
  explicit OBB(const Mat4& matrix)
      : pos(matrix[3]), forward(matrix[2]), right(matrix[0]), up(matrix[1]) {}
};

/// Touching counts as overlap.
bool OrientedBoxBox(const OBB& a, const OBB& b);
inline bool OrientedBoxBox(const Mat4& a, const Mat4& b) { return OrientedBoxBox(OBB(a), OBB(b)); }

}  // namespace skerwind::Intersections
