#pragma once

#include <optional>

#include "engine/math/vector.h"

namespace engine {

/// A half-line. The constructor gives the direction length 1.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0};

  Ray() = default;
  Ray(Vec3 origin, Vec3 direction) : origin(origin), direction(Normalized(direction)) {}

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The points where `Dot(normal, point) + distance` is 0. Constructors give the normal length 1.
struct Plane {
  Vec3 normal{0};
  float distance = 0;

  Plane() = default;
  Plane(Vec3 normal, float distance) : normal(Normalized(normal)), distance(distance) {}
  Plane(Vec3 normal, Vec3 point);
  /// Faces the side from which the corners run clockwise.
  Plane(Vec3 a, Vec3 b, Vec3 c) : Plane(Cross(b - a, c - a), a) {}

  /// Positive on the side that the normal points to.
  float SignedDistance(Vec3 point) const { return Dot(normal, point) + distance; }
  bool IsInFront(Vec3 point) const { return SignedDistance(point) > 0; }
  Vec3 ClosestPoint(Vec3 point) const { return point - normal * SignedDistance(point); }

  /// How far along the ray's line the plane lies: negative behind the origin, 0 when parallel.
  float DistanceAlong(const Ray& ray) const;
  /// The distance to a hit ahead of the ray's origin, from either side.
  std::optional<float> Raycast(const Ray& ray) const;
};

}  // namespace engine
