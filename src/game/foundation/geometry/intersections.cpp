/*
 * Looks for an axis along which the two boxes' projections leave a gap, trying the edges of both
 * boxes and the nine cross products between them; one gap is enough to answer false.
 */
#include "game/foundation/geometry/intersections.h"

namespace skerwind::Intersections {
namespace {

float HalfWidthAlong(const OBB& box, Vec3 axis) {
  return (std::abs(Dot(box.right, axis)) + std::abs(Dot(box.up, axis)) +
          std::abs(Dot(box.forward, axis))) /
         2;
}

}  // namespace

bool OrientedBoxBox(const OBB& a, const OBB& b) {
  // The axis needs no unit length, since distance and half widths scale with it alike. Parallel
  // edges give a zero cross product, which is skipped.
  const auto separates = [&](Vec3 axis) {
    return !Same(axis, kZero) &&
           std::abs(Dot(b.pos - a.pos, axis)) > HalfWidthAlong(a, axis) + HalfWidthAlong(b, axis);
  };
  for (const Vec3& edge : {b.forward, b.right, b.up}) {
    if (separates(edge)) return false;
  }
  for (const Vec3& edge : {a.forward, a.right, a.up}) {
    if (separates(edge)) return false;
    for (const Vec3& other : {b.forward, b.right, b.up}) {
      if (separates(Cross(edge, other))) return false;
    }
  }
  return true;
}

}  // namespace skerwind::Intersections
