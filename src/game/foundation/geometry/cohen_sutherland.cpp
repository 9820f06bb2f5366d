/*
 * Clips a segment by moving one outside end at a time onto a side of the rectangle, until both
 * ends are inside or both lie beyond the same side. It works on copies, so the caller's ends
 * change only on success.
 */
#include "game/foundation/geometry/cohen_sutherland.h"

namespace skerwind::CohenSutherland {
namespace {

Vec2 Crossing(const Rect& extents, Vec2 from, Vec2 to, std::uint8_t outCode) {
  const Vec2 delta = to - from;
  // The division is never by zero: one end lies beyond this side and the other does not, so they
  // differ along that axis.
  if (outCode & (TOP | BOTTOM)) {
    const float y = outCode & TOP ? extents.YMax() : extents.YMin();
    return {from.x + delta.x * (y - from.y) / delta.y, y};
  }
  const float x = outCode & RIGHT ? extents.XMax() : extents.XMin();
  return {x, from.y + delta.y * (x - from.x) / delta.x};
}

}  // namespace

std::uint8_t ComputeOutCode(const Rect& extents, double x, double y) {
  const OutCode across = x < extents.XMin() ? LEFT : x > extents.XMax() ? RIGHT : INSIDE;
  const OutCode upward = y < extents.YMin() ? BOTTOM : y > extents.YMax() ? TOP : INSIDE;
  return across | upward;
}

bool Clip(const Rect& extents, Vec2& p0, Vec2& p1, float& t0, float& t1) {
  // Four cuts are enough, but rounding can bounce an end round a corner that the segment grazes.
  constexpr int kMostCuts = 8;
  Vec2 start = p0, end = p1;
  for (int cuts = 0;; ++cuts) {
    const std::uint8_t startCode = ComputeOutCode(extents, start.x, start.y);
    const std::uint8_t endCode = ComputeOutCode(extents, end.x, end.y);
    if ((startCode | endCode) == INSIDE) break;
    // A shared bit puts both ends beyond one side, so no part of the segment can be inside.
    if ((startCode & endCode) || cuts == kMostCuts) return false;
    (startCode ? start : end) = Crossing(extents, start, end, startCode ? startCode : endCode);
  }

  const Vec2 whole = p1 - p0;
  // Fractions are measured along the longer axis for accuracy. From (0, 0) to (10, 2), clipped to
  // x from 2 to 6, they are 0.2 and 0.6. A segment without length gets 0 and 1.
  const int axis = std::abs(whole.x) >= std::abs(whole.y) ? 0 : 1;
  t0 = whole[axis] == 0 ? 0 : (start - p0)[axis] / whole[axis];
  t1 = whole[axis] == 0 ? 1 : (end - p0)[axis] / whole[axis];
  // Written last, since the fractions above need the original ends.
  p0 = start;
  p1 = end;
  return true;
}

}  // namespace skerwind::CohenSutherland
