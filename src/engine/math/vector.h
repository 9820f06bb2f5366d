#pragma once

#include <fmt/format.h>

#include <concepts>
#include <glm/glm.hpp>

#include "engine/math/scalar.h"

namespace engine {

/// Vectors start at zero. `==` is exact and `*` works by component; see Same for a tolerant test.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2Int = glm::ivec2;
using Vec3Int = glm::ivec3;

inline constexpr Vec3 kZero(0, 0, 0);
inline constexpr Vec3 kOne(1, 1, 1);
inline constexpr Vec3 kRight(1, 0, 0);
inline constexpr Vec3 kLeft(-1, 0, 0);
inline constexpr Vec3 kUp(0, 1, 0);
inline constexpr Vec3 kDown(0, -1, 0);
inline constexpr Vec3 kForward(0, 0, 1);
inline constexpr Vec3 kBack(0, 0, -1);

inline constexpr Vec2 kZero2(0, 0);
inline constexpr Vec2 kOne2(1, 1);
inline constexpr Vec2 kRight2(1, 0);
inline constexpr Vec2 kLeft2(-1, 0);
inline constexpr Vec2 kUp2(0, 1);
inline constexpr Vec2 kDown2(0, -1);

/// Vectors shorter than this have no direction, and points closer than this are the same.
inline constexpr float kVectorTolerance = 1e-5f;

template <class V>
concept FloatVector = std::same_as<V, Vec2> || std::same_as<V, Vec3> || std::same_as<V, Vec4>;

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

/// Cross(kRight, kUp) is kForward.
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// A quarter turn counter-clockwise.
inline Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
/// Some unit vector at right angles to `v`; kRight for zero.
Vec3 AnyPerpendicular(Vec3 v);

template <FloatVector V>
float SqrLength(V v) {
  return Dot(v, v);
}
template <FloatVector V>
float Length(V v) {
  return std::sqrt(SqrLength(v));
}
template <FloatVector V>
float SqrDistance(V a, V b) {
  return SqrLength(a - b);
}
template <FloatVector V>
float Distance(V a, V b) {
  return Length(a - b);
}

inline int SqrLength(Vec2Int v) { return v.x * v.x + v.y * v.y; }
inline int SqrLength(Vec3Int v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Length(Vec2Int v) { return Length(Vec2(v)); }
inline float Length(Vec3Int v) { return Length(Vec3(v)); }

/// Whether two points are closer than kVectorTolerance.
template <FloatVector V>
bool Same(V a, V b) {
  return SqrDistance(a, b) < kVectorTolerance * kVectorTolerance;
}

/// Zero for a vector too short to have a direction.
template <FloatVector V>
V Normalized(V v) {
  const float length = Length(v);
  return length > kVectorTolerance ? v / length : V(0);
}

template <FloatVector V>
V LerpUnclamped(V a, V b, float t) {
  return a + (b - a) * t;
}
template <FloatVector V>
V Lerp(V a, V b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

template <FloatVector V>
V ClampLength(V v, float maxLength) {
  return SqrLength(v) > maxLength * maxLength ? Normalized(v) * maxLength : v;
}

/// Never overshoots; a negative `maxDistance` moves away.
template <FloatVector V>
V MoveTowards(V current, V target, float maxDistance) {
  const float distance = Distance(current, target);
  if (distance <= maxDistance || distance == 0) return target;
  return current + (target - current) / distance * maxDistance;
}

/// The share of `v` along `direction`, which may have any length. Zero for a zero direction.
template <FloatVector V>
V Project(V v, V direction) {
  const float sqrLength = SqrLength(direction);
  return sqrLength < kTiniestFloat ? V(0) : direction * Dot(v, direction) / sqrLength;
}
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) { return v - Project(v, normal); }

/// `normal` must have length 1.
template <FloatVector V>
V Reflect(V v, V normal) {
  return v - 2 * Dot(normal, v) * normal;
}

/// Degrees, 0..180; 0 when either vector is zero.
float Angle(Vec2 from, Vec2 to);
float Angle(Vec3 from, Vec3 to);
/// Degrees, positive counter-clockwise.
float SignedAngle(Vec2 from, Vec2 to);
/// Degrees, positive when the turn goes the way AngleAxis turns about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

/// Turns the direction evenly while blending the length.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t);
/// Turns and stretches `current` towards `target` within both limits. Note the radians.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthChange);

/// See the scalar SmoothDamp.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

/// Gives both length 1 and turns `tangent` until it is at right angles to `normal`.
void OrthoNormalize(Vec3& normal, Vec3& tangent);

inline Vec2Int RoundToInt(Vec2 v) { return {RoundToInt(v.x), RoundToInt(v.y)}; }
inline Vec3Int RoundToInt(Vec3 v) { return {RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z)}; }
inline Vec2Int FloorToInt(Vec2 v) { return {FloorToInt(v.x), FloorToInt(v.y)}; }
inline Vec3Int FloorToInt(Vec3 v) { return {FloorToInt(v.x), FloorToInt(v.y), FloorToInt(v.z)}; }
inline Vec2Int CeilToInt(Vec2 v) { return {CeilToInt(v.x), CeilToInt(v.y)}; }
inline Vec3Int CeilToInt(Vec3 v) { return {CeilToInt(v.x), CeilToInt(v.y), CeilToInt(v.z)}; }

}  // namespace engine

/// Prints "(x, y, z)". A format such as "{:.1f}" applies to each component.
template <glm::length_t N, class T, glm::qualifier Q>
struct fmt::formatter<glm::vec<N, T, Q>> : fmt::formatter<T> {
  fmt::format_context::iterator format(const glm::vec<N, T, Q>& v,
                                       fmt::format_context& context) const;
};

template <glm::length_t N, class T, glm::qualifier Q>
fmt::format_context::iterator fmt::formatter<glm::vec<N, T, Q>>::format(
    const glm::vec<N, T, Q>& v, fmt::format_context& context) const {
  for (glm::length_t i = 0; i < N; ++i) {
    context.advance_to(fmt::format_to(context.out(), "{}", i == 0 ? "(" : ", "));
    context.advance_to(fmt::formatter<T>::format(v[i], context));
  }
  return fmt::format_to(context.out(), ")");
}

// The vectors that the game prints are printed by vector.cpp: a file that formats one does not
// compile the library's writing of numbers again.
extern template struct fmt::formatter<glm::vec2>;
extern template struct fmt::formatter<glm::vec3>;
extern template struct fmt::formatter<glm::vec4>;
extern template struct fmt::formatter<glm::ivec2>;
extern template struct fmt::formatter<glm::ivec3>;
