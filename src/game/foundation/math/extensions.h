#pragma once

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "game/foundation/math/extra_math.h"

/// Shorthands on vectors, colours, boxes and matrices. Each returns a changed copy. The namespace
/// is inline: name it only where a member hides the function, as a component's GetComponent does.
namespace skerwind {
inline namespace Extensions {

inline Vec3 Floored(Vec3 v) { return ExtraMath::Floor(v); }
inline Vec3 Ceiled(Vec3 v) { return ExtraMath::Ceil(v); }
inline Vec3 Rounded(Vec3 v) { return ExtraMath::Round(v); }
inline bool IsRound(Vec3 v) { return v - Floored(v) == kZero; }
inline Vec4 GetAbs(Vec4 v) { return ExtraMath::Abs(v); }
inline float GetVolume(Vec3 size) { return size.x * size.y * size.z; }

template <FloatVector V>
V GetClampedMagnitude(V v, float max) {
  return ClampLength(v, max);
}
/// Zero stays zero.
inline Vec3 GetMinMagnitude(Vec3 v, float min) {
  return SqrLength(v) < min * min ? Normalized(v) * min : v;
}
inline Vec3 GetClamped(Vec3 point, const Bounds& box) { return box.ClosestPoint(point); }

inline Vec2 SetX(Vec2 v, float x) { return {x, v.y}; }
inline Vec2 SetY(Vec2 v, float y) { return {v.x, y}; }
inline Vec3 SetZ(Vec2 v, float z) { return {v, z}; }
inline Vec3 SetX(Vec3 v, float x) { return {x, v.y, v.z}; }
inline Vec3 SetY(Vec3 v, float y) { return {v.x, y, v.z}; }
inline Vec3 SetZ(Vec3 v, float z) { return {v.x, v.y, z}; }
inline Vec4 SetW(Vec3 v, float w) { return {v, w}; }

/// An index out of range changes nothing.
template <FloatVector V>
V SetComponent(V v, int index, float value) {
  if (index >= 0 && index < V::length()) v[index] = value;
  return v;
}
inline Color SetComponent(Color color, int index, float value) {
  return Color(SetComponent(color.ToVec4(), index, value));
}
/// An index out of range gives 0.
template <FloatVector V>
float GetComponent(V v, int index) {
  return index >= 0 && index < V::length() ? v[index] : 0;
}
inline float GetComponent(Color color, int index) { return GetComponent(color.ToVec4(), index); }

inline Color SetR(Color color, float r) { return {r, color.g, color.b, color.a}; }
inline Color SetG(Color color, float g) { return {color.r, g, color.b, color.a}; }
inline Color SetB(Color color, float b) { return {color.r, color.g, b, color.a}; }
inline Color SetA(Color color, float a) { return color.WithAlpha(a); }
/// Multiplies the colour's own alpha, where SetA replaces it.
inline Color GetTransparent(Color color, float alpha) { return color.WithAlpha(color.a * alpha); }
/// Cuts each channel down to a byte, where the plain conversion rounds.
Color32 TruncateToBytes(Color color);

/// The intersection. Its extents are negative on an axis where the boxes are apart.
Bounds GetClamped(const Bounds& box, const Bounds& clampBox);
bool Contains(const Bounds& box, const Bounds& otherBox);
/// Maps the unit cube around the origin onto the box.
inline Mat4 GetMatrix(const Bounds& box) { return Trs(box.center, kNoRotation, box.Size()); }
inline Mat4 GetMoveMatrix(Vec3 offset) { return TranslationMatrix(offset); }
/// Moves in the matrix's own frame.
inline Mat4 GetMoved(const Mat4& matrix, Vec3 offset) { return matrix * GetMoveMatrix(offset); }

}  // namespace Extensions
}  // namespace skerwind
