#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

/// The game's own arithmetic. Vector forms work by component, and nothing is validated: a division
/// by zero flows on as infinity or NaN. Distances and crossings are in extra_geometry.h.
namespace skerwind::ExtraMath {

inline constexpr Vec3 half(0.5f);

inline bool IsNaN(Vec3 v) { return glm::any(glm::isnan(v)); }

/// Whether `offset`, turned any way, can change a bit of `point` when added to it. False only
/// while every coordinate is more than 2^26 times 16 times the sum of the offset's sizes (a turn
/// makes no part of it more than 3.5 times that sum): each sum then rounds back to its coordinate.
/// A coordinate of zero or below the normal range, and an offset that is not finite, always may.
inline bool MayShift(Vec3 point, Vec3 offset) {
  const float reach = 16 * (std::abs(offset.x) + std::abs(offset.y) + std::abs(offset.z));
  const auto outweighs = [reach](float coordinate) {
    return reach < std::abs(coordinate) * 0x1p-26f;
  };
  return !(outweighs(point.x) && outweighs(point.y) && outweighs(point.z));
}
/// The same for a point on the ground, `x` and `z`.
inline bool MayShift(Vec2 pointXZ, Vec3 offset) {
  return MayShift(Vec3(pointXZ.x, pointXZ.y, pointXZ.x), offset);
}

template <FloatVector V>
V Floor(V v) {
  return glm::floor(v);
}
template <FloatVector V>
V Ceil(V v) {
  return glm::ceil(v);
}
template <FloatVector V>
V Abs(V v) {
  return glm::abs(v);
}
/// Halves go to the even neighbour.
inline Vec2 Round(Vec2 v) { return {engine::Round(v.x), engine::Round(v.y)}; }
inline Vec3 Round(Vec3 v) { return {Round(Vec2(v)), engine::Round(v.z)}; }
/// Zero counts as positive.
inline Vec2 Sign(Vec2 v) { return {engine::Sign(v.x), engine::Sign(v.y)}; }
using engine::FloorToInt;
using engine::RoundToInt;

template <FloatVector V>
V Divide(V v, V denominator) {
  return v / denominator;
}

/// The screen blend: brightens as multiplying darkens.
inline float Screen(float a, float b) { return 1 - (1 - a) * (1 - b); }
template <FloatVector V>
V Screen(V a, V b) {
  return 1.0f - (1.0f - a) * (1.0f - b);
}

/// Each component has its own interpolator, clamped to 0..1.
template <FloatVector V>
V Lerp(V from, V to, V interpolator) {
  return from + (to - from) * glm::clamp(interpolator, 0.0f, 1.0f);
}
inline Vec3 Lerp(Vec2 from, Vec2 to, Vec2 interpolator) {
  return {Lerp<Vec2>(from, to, interpolator), 0};
}

inline Vec3 GetOneMinusAbsolute(Vec3 v) { return kOne - Abs(v); }
/// Both ends are included.
bool Between(Vec3 min, Vec3 max, Vec3 value);
bool Less(Vec3 value, Vec3 max);
/// Whether a scale mirrors.
inline bool GetIsFlipped(Vec3 scale) { return (scale.x < 0) ^ (scale.y < 0) ^ (scale.z < 0); }
inline float GetArea(Vec2 size) { return size.x * size.y; }
/// The number of whole cells.
int GetVolume(Vec3 size);

/// Despite the name, the largest absolute component and not their sum.
int GetManhattanMagnitude(Vec3Int v);
float GetManhattanMagnitude(Vec3 v);
float GetManhattanMagnitude(Vec2 v);

inline bool CloseEnough(Vec3 a, Vec3 b, float threshold) {
  return SqrDistance(a, b) < threshold * threshold;
}
Rect Encapsulate(const Rect& a, const Rect& b);
/// 1 for any exponent below 1.
int Pow(int value, int exponent);
inline float fmax(float a, float b, float c) { return std::max({a, b, c}); }
inline float fmin(float a, float b, float c) { return std::min({a, b, c}); }

/// From the input range to 0..1; 0 when the range is empty.
inline float RemapValue(float value, float in0, float in1) { return InverseLerp(in0, in1, value); }
Vec2 RemapValue(Vec2 value, Vec2 in0, Vec2 in1);
Vec3 RemapValue(Vec3 value, Vec3 in0, Vec3 in1);
/// Never leaves the output range; `out1` when the input range is empty.
inline float RemapValue(float value, float in0, float in1, float out0, float out1) {
  return in0 < in1 ? engine::Lerp(out0, out1, InverseLerp(in0, in1, value))
                   : engine::Lerp(out1, out0, InverseLerp(in1, in0, value));
}
Vec2 RemapValue(Vec2 value, Vec2 in0, Vec2 in1, Vec2 out0, Vec2 out1);
Vec3 RemapValue(Vec3 value, Vec3 in0, Vec3 in1, Vec3 out0, Vec3 out1);

/// 0 when the input range is empty.
float RemapValueUnclamped(float value, float in0, float in1);
Vec2 RemapValueUnclamped(Vec2 value, Vec2 in0, Vec2 in1);
/// `out0` when the input range is empty.
float RemapValueUnclamped(float value, float in0, float in1, float out0, float out1);
Vec2 RemapValueUnclamped(Vec2 value, Vec2 in0, Vec2 in1, Vec2 out0, Vec2 out1);
Vec3 RemapValueUnclamped(Vec3 value, Vec3 in0, Vec3 in1, Vec3 out0, Vec3 out1);

/// Grids are stored x fastest, then y, then z. Nothing checks that a cell lies inside.
inline int CoordinateToIndex(Vec3Int coordinate, Vec3Int size) {
  return coordinate.x + size.x * (coordinate.y + size.y * coordinate.z);
}
/// Fractions are cut off.
int CoordinateToIndex(Vec3 coordinate, Vec3 size);
/// Throws for a grid without width or height.
Vec3Int IndexToCoordinate(int index, Vec3Int size);
Vec3 IndexToCoordinate(int index, Vec3 size);
/// Tries the conversions on random grids and logs the verdict.
void TestCoordinateConversions();

/// Quadratic and cubic curves and their derivatives. `t` is not clamped.
template <FloatVector V>
V Bezier(V p0, V p1, V p2, float t) {
  const float s = 1 - t;
  return s * s * p0 + 2 * s * t * p1 + t * t * p2;
}
template <FloatVector V>
V Bezier(V p0, V p1, V p2, V p3, float t) {
  const float s = 1 - t;
  return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
}
template <FloatVector V>
V BezierDerivate(V p0, V p1, V p2, float t) {
  return 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1);
}
template <FloatVector V>
V BezierDerivate(V p0, V p1, V p2, V p3, float t) {
  return 3.0f * Bezier(p1 - p0, p2 - p1, p3 - p2, t);
}

/// Counter-clockwise.
Vec2 Rotate2D(Vec2 v, float degrees);
/// Clockwise, unlike Rotate2D.
inline Vec2 Rotate2D90(Vec2 v) { return {v.y, -v.x}; }
/// A compass bearing in radians: from +y towards +x.
inline float Atan2(Vec2 v) { return std::atan2(v.x, v.y); }
/// Radians between unit vectors, with the opposite sign to engine::SignedAngle.
float SignedAngle(Vec3 aNormal, Vec3 bNormal, Vec3 referenceNormal);

/// Takes away `clampFactor` of the share of `v` that lies along `direction`.
template <FloatVector V>
V ForceOrthagonal(V v, V direction, float clampFactor = 1) {
  const V unit = Normalized(direction);
  return v - unit * Dot(v, unit) * clampFactor;
}
/// The same, but only when `v` points against `direction`.
template <FloatVector V>
V ClampVectorToDirection(V v, V direction, float clampFactor = 1) {
  return Dot(v, direction) < 0 ? ForceOrthagonal(v, direction, clampFactor) : v;
}

inline float GetExpLerpInterpolator(float exponent, float deltaTime) {
  return std::pow(Clamp01(exponent), deltaTime);
}
/// Eases alike at any frame rate. `exponent` is the share of the distance left after one second.
inline float ExpLerpTowards(float current, float target, float exponent, float deltaTime) {
  return engine::Lerp(target, current, GetExpLerpInterpolator(exponent, deltaTime));
}
template <FloatVector V>
V ExpLerpTowards(V current, V target, float exponent, float deltaTime) {
  return engine::Lerp(target, current, GetExpLerpInterpolator(exponent, deltaTime));
}

}  // namespace skerwind::ExtraMath
