/*
 * Answers closest-point, distance and overlap questions on segments, triangles and boxes, mostly
 * from dot products. The triangle query goes through barycentric weights, and the flat segment
 * query borrows the spatial one. The distance between two segments is found by solving for the
 * infinite lines and then pulling each place back into its segment. The box and triangle test
 * searches for a separating axis.
 */
#include "game/foundation/math/extra_geometry.h"

#include <algorithm>

namespace skerwind::ExtraMath {
namespace {

// Serves both as the limit for the determinant of two segments and as the size below which a
// fraction's numerator counts as zero.
constexpr float kNearlyParallel = 0.01f;

/// A place along a segment, with the division put off until its limits are settled.
struct Fraction {
  float numerator;
  float denominator;

  float Value() const {
    return std::abs(numerator) < kNearlyParallel ? 0 : numerator / denominator;
  }

  // When the new fraction falls outside 0..1, only the numerator changes and the old denominator
  // stays. That works because the old one is never zero here: it is 1 for parallel segments and
  // otherwise at least kNearlyParallel.
  void SetClamped(float newNumerator, float newDenominator) {
    if (newNumerator < 0) {
      numerator = 0;
    } else if (newNumerator > newDenominator) {
      numerator = denominator;
    } else {
      *this = {newNumerator, newDenominator};
    }
  }
};

}  // namespace

Vec3 GetBarycentric(Vec3 point, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 toB = b - a, toC = c - a, toPoint = point - a;
  const float bb = Dot(toB, toB), bc = Dot(toB, toC), cc = Dot(toC, toC);
  const float pb = Dot(toPoint, toB), pc = Dot(toPoint, toC);
  const float denominator = bb * cc - bc * bc;
  const float v = (cc * pb - bc * pc) / denominator;
  const float w = (bb * pc - bc * pb) / denominator;
  // Before clamping the weights sum to 1, so afterwards they sum to at least 1 and the division
  // below is by no less. With v = w = 1 the first weight is -1, and the result is (0, 0.5, 0.5).
  const Vec3 weights(Clamp01(1 - v - w), Clamp01(v), Clamp01(w));
  return weights / (weights.x + weights.y + weights.z);
}

Vec3 ClosestPointOnTriangle(Vec3 point, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 weights = GetBarycentric(point, a, b, c);
  return a * weights.x + b * weights.y + c * weights.z;
}

Vec3 ClosestPointOnLineSegment(Vec3 start, Vec3 end, Vec3 point) {
  // Without this, a segment of no length would divide by zero below.
  if (Same(start, end)) return start;
  const float length = Distance(start, end);
  const Vec3 direction = (end - start) / length;
  return start + direction * Clamp(Dot(point - start, direction), 0.0f, length);
}

Vec2 ClosestPointOnLineSegment(Vec2 start, Vec2 end, Vec2 point) {
  return Vec2(ClosestPointOnLineSegment(Vec3(start, 0), Vec3(end, 0), Vec3(point, 0)));
}

float ClosestFractionOnLineSegment(Vec2 start, Vec2 end, Vec2 point) {
  return Same(start, end) ? 0 : Clamp01(Dot(point - start, end - start) / SqrDistance(start, end));
}

float DistanceTolineSegment(Vec2 start, Vec2 end, Vec2 point) {
  // Unlike the closest fraction, only a segment of no length at all counts as a point here.
  const float sqrLength = SqrDistance(start, end);
  if (sqrLength == 0) return Distance(point, start);
  const float t = Clamp01(Dot(point - start, end - start) / sqrLength);
  return Distance(point, LerpUnclamped(start, end, t));
}

// Minimises the length of w + s * u - t * v, with s held in onA and t in onB. For a from (0, 0, 0)
// to (2, 0, 0) and b from (3, 1, 0) to (3, 3, 0), s starts at 24/16 and is cut to 1, t becomes
// -2/4 and is cut to 0, and s, worked out again as 6/4, is cut to 1. The distance is that from (2,
// 0, 0) to (3, 1, 0), about 1.41.
float DistanceBetweenLineSegments(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
  const Vec3 u = a1 - a0, v = b1 - b0, w = a0 - b0;
  const float uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), uw = Dot(u, w), vw = Dot(v, w);
  const float determinant = uu * vv - uv * uv;

  Fraction onA{uv * vw - vv * uw, determinant};
  Fraction onB{uu * vw - uv * uw, determinant};
  // Parallel lines have no single nearest pair, so the search starts from a0 and takes the place
  // on b nearest to it.
  if (determinant < kNearlyParallel) {
    onA = {0, 1};
    onB = {vw, vv};
  } else if (onA.numerator < 0) {
    onA.numerator = 0;
    onB = {vw, vv};
  } else if (onA.numerator > onA.denominator) {
    onA.numerator = onA.denominator;
    onB = {vw + uv, vv};
  }

  // Moving t to an end of b shifts the best place on a, so s is solved afresh for that end.
  if (onB.numerator < 0) {
    onB.numerator = 0;
    onA.SetClamped(-uw, uu);
  } else if (onB.numerator > onB.denominator) {
    onB.numerator = onB.denominator;
    onA.SetClamped(uv - uw, uu);
  }
  return Length(w + onA.Value() * u - onB.Value() * v);
}

bool LineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
  Vec2 unused;
  return LineIntersection(p1, p2, p3, p4, unused);
}

// Tries thirteen axes: three of the box, their nine cross products with the triangle's edges, and
// the triangle's normal. Centring the box on the origin first lets its projection run from -radius
// to radius.
bool BoundsTriangleIntersection(const Bounds& bounds, Vec3 a, Vec3 b, Vec3 c) {
  a -= bounds.center;
  b -= bounds.center;
  c -= bounds.center;
  const auto separates = [&](Vec3 axis) {
    const float radius = Dot(bounds.extents, glm::abs(axis));
    const auto [low, high] = std::minmax({Dot(a, axis), Dot(b, axis), Dot(c, axis)});
    return low > radius || high < -radius;
  };
  for (const Vec3& boxAxis : {kRight, kUp, kForward}) {
    if (separates(boxAxis)) return false;
    for (const Vec3& edge : {b - a, c - b, a - c}) {
      if (separates(Cross(boxAxis, edge))) return false;
    }
  }
  // The triangle's own plane, measured at its first corner only.
  const Vec3 normal = Cross(b - a, c - b);
  return std::abs(Dot(normal, a)) <= Dot(bounds.extents, glm::abs(normal));
}

bool TriangleInsideDoubleUnitBounds(Vec3 v0, Vec3 v1, Vec3 v2) {
  return BoundsTriangleIntersection(Bounds(kZero, Vec3(2)), v0, v1, v2);
}

}  // namespace skerwind::ExtraMath
