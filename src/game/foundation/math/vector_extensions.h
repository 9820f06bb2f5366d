#pragma once

#include "engine/math/vector.h"
#include "game/prelude.h"

/// Shorthands for working in the ground plane.
namespace skerwind {
inline namespace VectorExtensions {

inline Vec3 GetZeroX(Vec3 v) { return {0, v.y, v.z}; }
inline Vec3 GetZeroY(Vec3 v) { return {v.x, 0, v.z}; }
inline Vec3 GetZeroZ(Vec3 v) { return {v.x, v.y, 0}; }
inline Vec2 GetXZ(Vec3 v) { return {v.x, v.z}; }
inline Vec3 GetXZtoXYZ(Vec2 v) { return {v.x, 0, v.y}; }
inline float GetHorizontalMagnitudeSq(Vec3 v) { return SqrLength(GetXZ(v)); }
inline float GetHorizontalMagnitude(Vec3 v) { return Length(GetXZ(v)); }

/// The share of `v` along the normal; zero for a zero normal.
inline Vec3 GetPlaneRejection(Vec3 v, Vec3 planeNormal) { return Project(v, planeNormal); }
/// Scales the share along the normal and keeps the rest.
inline Vec3 GetScaledOnNormal(Vec3 v, Vec3 normal, float scale) {
  return LerpUnclamped(ProjectOnPlane(v, normal), v, scale);
}

template <FloatVector V>
bool HasNaN(V v) {
  return glm::any(glm::isnan(v));
}

}  // namespace VectorExtensions
}  // namespace skerwind
