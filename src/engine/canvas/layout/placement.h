#pragma once

#include "engine/core/reflect.h"
#include "engine/math/vector.h"

namespace engine {

enum class Alignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

/// From (0, 0) at the bottom left to (1, 1) at the top right.
Vec2 AlignmentPoint(Alignment alignment);

/// Room inside the edges of a rectangle; it may be negative. Content writes one number for all
/// four, `[sides, ends]`, `[left, right, top, bottom]`, or the fields by name.
struct Padding {
  REFLECT(Padding);

  /// At the left, or at the top.
  float Leading(int axis) const { return axis == 0 ? left : top; }
  float Total(int axis) const { return axis == 0 ? left + right : top + bottom; }

  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

}  // namespace engine
