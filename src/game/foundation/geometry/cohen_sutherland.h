#pragma once

#include <cstdint>

#include "engine/math/rect.h"
#include "game/prelude.h"

/// Clips segments to a rectangle.
namespace skerwind::CohenSutherland {

/// The sides of the rectangle that a point lies beyond.
enum OutCode : std::uint8_t { INSIDE = 0, LEFT = 1, RIGHT = 2, BOTTOM = 4, TOP = 8 };

/// The edges count as inside.
std::uint8_t ComputeOutCode(const Rect& extents, double x, double y);

/// Moves the ends onto the rectangle and gives their fractions along the original segment. Writes
/// nothing and returns false when the segment misses.
bool Clip(const Rect& extents, Vec2& p0, Vec2& p1, float& t0, float& t1);

}  // namespace skerwind::CohenSutherland
