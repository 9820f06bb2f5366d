/*
 * Intersects rays with planes by dividing signed distance by approach speed.
 */
#include "engine/math/ray.h"

namespace engine {

// Distance needs the member normal, already scaled to length 1, not the argument.
Plane::Plane(Vec3 normal, Vec3 point)
    : normal(Normalized(normal)), distance(-Dot(this->normal, point)) {}

float Plane::DistanceAlong(const Ray& ray) const {
  const float approach = Dot(ray.direction, normal);
  return Approximately(approach, 0) ? 0 : -SignedDistance(ray.origin) / approach;
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
  const float along = DistanceAlong(ray);
  return along > 0 ? std::optional(along) : std::nullopt;
}

}  // namespace engine
