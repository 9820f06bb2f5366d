#include "engine/physics/solid_queries.h"

#include "engine/math/matrix.h"
#include "engine/physics/triangle_soup.h"

namespace engine {
namespace {

/// Closer than this counts as touching, as it does for the sweeps.
constexpr float kTouching = 1e-4f;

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

std::optional<Impact> Contact(const Solid& solid, Vec3 center, float radius) {
  if (solid.kind == Solid::Kind::Nothing || solid.kind == Solid::Kind::Mesh) return std::nullopt;
  const Vec3 local = Inverse(solid.rotation) * (center - solid.center);
  Vec3 onCore = glm::clamp(local, -solid.halfSize, solid.halfSize);
  const float apart = Distance(local, onCore);
  if (apart > radius + solid.radius + kTouching) return std::nullopt;
  Vec3 out{0};
  if (apart > kVectorTolerance) {
    out = (local - onCore) / apart;
  } else {
    // The centre is inside the core: out through its nearest face.
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
      if (solid.halfSize[i] - std::abs(local[i]) < solid.halfSize[axis] - std::abs(local[axis]))
        axis = i;
    }
    out[axis] = local[axis] < 0 ? -1.0f : 1.0f;
    onCore[axis] = out[axis] * solid.halfSize[axis];
  }
  return Impact{0, solid.center + solid.rotation * (onCore + out * solid.radius),
                solid.rotation * out};
}

Bounds BoundsOf(const Solid& solid) {
  // A sphere's box, which every moved body's collider asks for before a cast: the general path
  // below gives the same bits, its unturned frame adding a zero to the centre.
  if (solid.kind == Solid::Kind::Sphere && !solid.triangles && solid.halfSize == kZero &&
      solid.rotation == kNoRotation) {
    Bounds bounds(kZero + solid.center, kZero);
    bounds.Expand(solid.radius * 2);
    return bounds;
  }
  const Bounds core =
      solid.triangles ? solid.triangles->LocalBounds() : Bounds(kZero, solid.halfSize * 2.0f);
  Bounds bounds = core.Transformed(Trs(solid.center, solid.rotation, kOne));
  bounds.Expand(solid.radius * 2);
  return bounds;
}

}  // namespace engine
