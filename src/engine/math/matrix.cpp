/*
 * Builds placement and projection matrices and takes them apart again. The single-purpose builders
 * go through Trs with neutral values for the rest. Reading back rotation and scale uses the first
 * three columns, the turned and scaled axes.
 */
#include "engine/math/matrix.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0),
          Vec4(position, 1)};
}

Mat4 TranslationMatrix(Vec3 offset) { return Trs(offset, kNoRotation, kOne); }

Mat4 RotationMatrix(Quat rotation) { return Trs(kZero, rotation, kOne); }

Mat4 ScaleMatrix(Vec3 scale) { return Trs(kZero, kNoRotation, scale); }

Vec3 ProjectPoint(const Mat4& m, Vec3 point) {
  const Vec4 projected = m * Vec4(point, 1);
  return Vec3(projected) / projected.w;
}

Mat4 Inverse(const Mat4& m) {
  const Mat4 inverse = glm::inverse(m);
  // A zero determinant makes the division yield infinity or NaN in each element, so testing one is
  // enough.
  return std::isfinite(inverse[0][0]) ? inverse : Mat4(0.0f);
}

Mat4 Transpose(const Mat4& m) { return glm::transpose(m); }

Quat RotationOf(const Mat4& m) { return LookRotation(Vec3(m[2]), Vec3(m[1])); }

Vec3 ScaleOf(const Mat4& m) {
  const glm::mat3 axes(m);
  // Which axis was mirrored can't be told: a scale of (1, -1, 1) reads back as (-1, 1, 1).
  return {Length(axes[0]) * Sign(glm::determinant(axes)), Length(axes[1]), Length(axes[2])};
}

Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  return glm::orthoLH_NO(left, right, bottom, top, nearZ, farZ);
}

Mat4 Perspective(float verticalDegrees, float aspect, float nearZ, float farZ) {
  return glm::perspectiveLH_NO(verticalDegrees * kDeg2Rad, aspect, nearZ, farZ);
}

}  // namespace engine
