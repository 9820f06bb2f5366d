#include "engine/physics/physics.h"

#include "engine/physics/physics_settings.h"
#include "engine/physics/world_cast.h"

namespace engine {
namespace {

auto On(LayerMask mask) {
  return [mask](const Obstacle& obstacle) { return mask.Has(obstacle.Layer()); };
}

}  // namespace

RaycastHit Physics::Raycast(const Ray& ray, float distance, LayerMask mask) {
  return CastNearest({ray, distance}, On(mask), mask);
}

RaycastHit Physics::Linecast(Vec3 from, Vec3 to, LayerMask mask) {
  return Raycast(Ray(from, to - from), Distance(from, to), mask);
}

bool Physics::LineBlocked(Vec3 from, Vec3 to, LayerMask mask) {
  Sweep sweep{Ray(from, to - from), Distance(from, to)};
  bool blocked = false;
  CastEach(
      sweep, On(mask),
      [&](const RaycastHit&) {
        blocked = true;
        sweep.distance = -1;  // Nothing further is walked.
      },
      mask);
  return blocked;
}

int Physics::RaycastAll(const Ray& ray, float distance, LayerMask mask,
                        std::span<RaycastHit> hits) {
  Sweep sweep{ray, distance};
  size_t count = 0;
  CastEach(
      sweep, On(mask),
      [&](const RaycastHit& hit) {
        const auto place =
            std::ranges::upper_bound(hits.first(count), hit.distance, {}, &RaycastHit::distance);
        if (place == hits.end()) return;
        count = std::min(count + 1, hits.size());
        std::shift_right(place, hits.begin() + count, 1);
        *place = hit;
      },
      mask);
  return static_cast<int>(count);
}

RaycastHit Physics::SphereCast(const Ray& ray, float radius, float distance, LayerMask mask) {
  return CastNearest({ray, distance, std::max(radius, 0.0f)}, On(mask), mask);
}

RaycastHit Physics::BoxCast(const Ray& ray, Vec3 halfSize, float distance, LayerMask mask) {
  return CastNearest({ray, distance, 0, glm::abs(halfSize)}, On(mask), mask);
}

bool Physics::CheckSphere(Vec3 center, float radius, LayerMask mask) {
  PhysicsWorld& world = PhysicsWorld::Get();
  world.RefreshForCasts(mask);
  bool touches = false;
  const btDbvtVolume box = btDbvtVolume::FromCR(ToBullet(center), radius);
  VisitLeavesWithin(world.tree.m_root, box, [&](const void* leaf) {
    const auto& obstacle = *static_cast<const Obstacle*>(leaf);
    touches = touches || (mask.Has(obstacle.Layer()) && Touches(obstacle.solid, center, radius));
  });
  return touches;
}

LayerMask Physics::CollidingLayers(int layer) {
  const Ref<PhysicsSettings> settings = PhysicsWorld::Get().Settings();
  return settings ? settings->collidingLayers.at(layer) : LayerMask::All();
}

}  // namespace engine
