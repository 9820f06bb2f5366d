/*
 * Grows, tests, casts rays at and transforms axis-aligned boxes. Corners are worked out from
 * center and extents on each call. Growing goes through FromMinMax, which turns the new corners
 * back into that form.
 */
#include "engine/math/bounds.h"

#include <algorithm>

#include "engine/math/matrix.h"
#include "engine/math/ray.h"

namespace engine {
namespace {

bool NoneAbove(Vec3 a, Vec3 b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }

}  // namespace

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) { return {min + (max - min) * 0.5f, max - min}; }

void Bounds::Encapsulate(Vec3 point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

bool Bounds::Contains(Vec3 point) const {
  return NoneAbove(Min(), point) && NoneAbove(point, Max());
}

bool Bounds::Intersects(const Bounds& other) const {
  return NoneAbove(Min(), other.Max()) && NoneAbove(other.Min(), Max());
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
  float enter = -kInfinity;
  float leave = kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float offset = center[axis] - ray.origin[axis];
    const float pace = ray.direction[axis];
    // A ray parallel to these two faces never crosses them, so it must start between them.
    if (pace == 0) {
      if (std::abs(offset) > extents[axis]) return std::nullopt;
      continue;
    }
    const float reach = extents[axis] * Sign(pace);
    // Offset 5, extent 1 and pace 1 give 4 to 6; the sign in `reach` keeps the entry first when
    // the pace is negative.
    enter = std::max(enter, (offset - reach) / pace);
    leave = std::min(leave, (offset + reach) / pace);
  }
  if (enter > leave || leave < 0) return std::nullopt;
  return enter;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const { return glm::clamp(point, Min(), Max()); }

float Bounds::SqrDistance(Vec3 point) const { return SqrLength(point - ClosestPoint(point)); }

Bounds Bounds::Transformed(const Mat4& matrix) const {
  Bounds result(MultiplyPoint(matrix, center), kZero);
  // Absolute values add up what each turned axis reaches: a square of extents 1 turned by 45
  // degrees gets 0.71 + 0.71 = 1.41.
  for (int axis = 0; axis < 3; ++axis)
    result.extents += glm::abs(Vec3(matrix[axis]) * extents[axis]);
  return result;
}

}  // namespace engine
