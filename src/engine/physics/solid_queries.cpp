#include "engine/physics/solid_queries.h"

#include "engine/math/matrix.h"
#include "engine/physics/triangle_soup.h"

namespace engine {
namespace {

std::optional<Impact> CastLocally(const Solid& solid, const Sweep& sweep) {
  switch (solid.kind) {
    case Solid::Kind::Nothing:
      return std::nullopt;
    case Solid::Kind::Box:
      return SweepBox(sweep, solid.halfSize);
    case Solid::Kind::Sphere:
    case Solid::Kind::Capsule:
      return SweepCapsule(sweep, -solid.halfSize, solid.halfSize, solid.radius);
    case Solid::Kind::Mesh:
      return solid.triangles->Cast(sweep);
  }
}

}  // namespace

std::optional<Impact> Cast(const Solid& solid, const Sweep& sweep) {
  const Quat toLocal = Inverse(solid.rotation);
  Sweep local = sweep;
  local.ray.origin = toLocal * (sweep.ray.origin - solid.center);
  local.ray.direction = toLocal * sweep.ray.direction;
  local.rotation = toLocal * sweep.rotation;
  const std::optional<Impact> impact = CastLocally(solid, local);
  if (!impact) return std::nullopt;
  return Impact{impact->distance, solid.center + solid.rotation * impact->point,
                solid.rotation * impact->normal};
}

bool Touches(const Solid& solid, Vec3 center, float radius) {
  if (solid.kind == Solid::Kind::Nothing) return false;
  const Vec3 local = Inverse(solid.rotation) * (center - solid.center);
  if (solid.kind == Solid::Kind::Mesh) return solid.triangles->Touches(local, radius);
  // Boxes, spheres and capsules are all a box, perhaps of no size, grown by a radius.
  return Distance(local, glm::clamp(local, -solid.halfSize, solid.halfSize)) <=
         radius + solid.radius;
}

Bounds BoundsOf(const Solid& solid) {
  const Bounds core =
      solid.triangles ? solid.triangles->LocalBounds() : Bounds(kZero, solid.halfSize * 2.0f);
  Bounds bounds = core.Transformed(Trs(solid.center, solid.rotation, kOne));
  bounds.Expand(solid.radius * 2);
  return bounds;
}

}  // namespace engine
