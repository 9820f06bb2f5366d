#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

/// Indexed `m[column][row]`; `a * b` applies `b` first. Starts as the identity.
using Mat4 = glm::mat4;

inline constexpr Mat4 kIdentity(1.0f);

/// Scales, then turns, then moves.
Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale);
Mat4 TranslationMatrix(Vec3 offset);
Mat4 RotationMatrix(Quat rotation);
Mat4 ScaleMatrix(Vec3 scale);

/// Ignores the bottom row, so it is for placements; see ProjectPoint for projections.
inline Vec3 MultiplyPoint(const Mat4& m, Vec3 point) {
  return Vec3(m[0]) * point.x + Vec3(m[1]) * point.y + Vec3(m[2]) * point.z + Vec3(m[3]);
}
/// Turns and scales without moving.
inline Vec3 MultiplyVector(const Mat4& m, Vec3 vector) {
  return Vec3(m[0]) * vector.x + Vec3(m[1]) * vector.y + Vec3(m[2]) * vector.z;
}
/// Multiplies and divides by w.
Vec3 ProjectPoint(const Mat4& m, Vec3 point);

/// All zeros for a matrix that has no inverse.
Mat4 Inverse(const Mat4& m);
Mat4 Transpose(const Mat4& m);

inline Vec3 PositionOf(const Mat4& m) { return Vec3(m[3]); }
Quat RotationOf(const Mat4& m);
/// The lengths of the axes; a mirroring matrix shows as a negative x.
Vec3 ScaleOf(const Mat4& m);

/// Projections look along +z and map `nearZ`..`farZ` to a depth of -1..1.
Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
Mat4 Perspective(float verticalDegrees, float aspect, float nearZ, float farZ);

}  // namespace engine
