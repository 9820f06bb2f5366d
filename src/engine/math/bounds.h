#pragma once

#include <optional>

#include "engine/math/vector.h"

namespace engine {

struct Ray;

/// An axis-aligned box. Its faces count as inside.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  ///< Half the size.

  constexpr Bounds() = default;
  /// Takes the full size, not the extents.
  constexpr Bounds(Vec3 center, Vec3 size) : center(center), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vec3 min, Vec3 max);

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }

  /// These leave the opposite corner where it is.
  void SetMin(Vec3 min) { *this = FromMinMax(min, Max()); }
  void SetMax(Vec3 max) { *this = FromMinMax(Min(), max); }
  void SetSize(Vec3 size) { extents = size * 0.5f; }

  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
  /// Adds `amount` to the size, so each face moves by half of it.
  void Expand(float amount) { Expand(Vec3(amount)); }
  void Expand(Vec3 amount) { extents += amount * 0.5f; }

  bool Contains(Vec3 point) const;
  bool Intersects(const Bounds& other) const;
  /// The distance at which the ray enters; negative when it starts inside.
  std::optional<float> Raycast(const Ray& ray) const;
  /// A point inside is its own closest point.
  Vec3 ClosestPoint(Vec3 point) const;
  float SqrDistance(Vec3 point) const;
  /// The least box that holds this one after `matrix` has placed it.
  Bounds Transformed(const glm::mat4& matrix) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
