#pragma once

#include <algorithm>

#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

/// Closest points, distances and crossings.
namespace skerwind::ExtraMath {

/// The weights of `a`, `b` and `c`, clamped to 0..1 and summing to 1. NaN for a flat triangle.
Vec3 GetBarycentric(Vec3 point, Vec3 a, Vec3 b, Vec3 c);
/// For a point beside the triangle this lies on its rim, but need not be the very nearest.
Vec3 ClosestPointOnTriangle(Vec3 point, Vec3 a, Vec3 b, Vec3 c);

Vec3 ClosestPointOnLineSegment(Vec3 start, Vec3 end, Vec3 point);
Vec2 ClosestPointOnLineSegment(Vec2 start, Vec2 end, Vec2 point);
float ClosestFractionOnLineSegment(Vec2 start, Vec2 end, Vec2 point);
float DistanceTolineSegment(Vec2 start, Vec2 end, Vec2 point);
/// Segments shorter than about a third of a unit are treated as parallel, which overestimates.
float DistanceBetweenLineSegments(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);

/// Whether segment p1-p2 meets p3-p4. Touching counts; parallel segments never meet.
bool LineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4);
/// Writes `intersection` only when they meet. Here, so that the walks over the walkable mesh,
/// which test each triangle's edges against one segment, work its part once.
inline bool LineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, Vec2& intersection);

/// Touching counts as overlap.
bool BoundsTriangleIntersection(const Bounds& bounds, Vec3 a, Vec3 b, Vec3 c);
/// The same for the box from -1 to 1.
bool TriangleInsideDoubleUnitBounds(Vec3 v0, Vec3 v1, Vec3 v2);

/// Whether the spans a0..a1 and b0..b1, each in either order, do not overlap.
inline bool RangesAreApart(float a0, float a1, float b0, float b1) {
  return std::max(a0, a1) < std::min(b0, b1) || std::max(b0, b1) < std::min(a0, a1);
}

inline bool LineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, Vec2& intersection) {
  if (RangesAreApart(p1.x, p2.x, p3.x, p4.x) || RangesAreApart(p1.y, p2.y, p3.y, p4.y))
    return false;
  const Vec2 a = p2 - p1, b = p3 - p4, c = p1 - p3;
  const float whole = a.y * b.x - a.x * b.y;
  const float alongFirst = b.y * c.x - b.x * c.y;
  const float alongSecond = a.x * c.y - a.y * c.x;
  if (whole == 0 || RangesAreApart(0, whole, alongFirst, alongFirst) ||
      RangesAreApart(0, whole, alongSecond, alongSecond)) {
    return false;
  }
  intersection = a * alongFirst / whole + p1;
  return true;
}

}  // namespace skerwind::ExtraMath
