#pragma once

#include <array>
#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/ray.h"

namespace engine {

/// A point, a sphere or a box on its way along a ray. It has a radius or a size, never both.
struct Sweep {
  bool IsBox() const { return halfSize != kZero; }
  /// Half the size of the upright box that holds the moving shape.
  Vec3 Reach() const;

  Ray ray;
  float distance = 0;
  float radius = 0;
  Vec3 halfSize{0};
  Quat rotation = kNoRotation;  ///< Of the box.
};

/// Where a sweep first touches something.
struct Impact {
  float distance = 0;
  Vec3 point{0};
  Vec3 normal{0};
};

/// Clockwise as seen from the front.
using Triangle = std::array<Vec3, 3>;

// Each of these finds nothing when the sweep starts in or touching the shape.
std::optional<Impact> SweepTriangle(const Sweep& sweep, const Triangle& triangle);
/// The box is upright and centred on the origin.
std::optional<Impact> SweepBox(const Sweep& sweep, Vec3 halfSize);
/// The general way of `SweepBox` for a point or a box, whose answers a point's shorter way gives
/// to the bit.
std::optional<Impact> SweepBoxByAxes(const Sweep& sweep, Vec3 halfSize);
/// With both ends alike, a sphere.
std::optional<Impact> SweepCapsule(const Sweep& sweep, Vec3 a, Vec3 b, float radius);

Vec3 ClosestOnSegment(Vec3 point, Vec3 a, Vec3 b);
Vec3 ClosestOnTriangle(Vec3 point, const Triangle& triangle);

/// Keeps whichever impact comes first.
inline void KeepNearer(std::optional<Impact>& nearest, const std::optional<Impact>& other) {
  if (other && (!nearest || other->distance < nearest->distance)) nearest = other;
}

}  // namespace engine
