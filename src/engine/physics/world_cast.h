#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/obstacle.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/solid_queries.h"
#include "engine/physics/tree_walk.h"

namespace engine {

/// Hands `onHit` the hit on each obstacle that `accepts`. It may shorten the sweep. Only the
/// obstacles on the layers of `seen` need be up to date: `accepts` takes none from elsewhere.
template <class Filter, class OnHit>
void CastEach(Sweep& sweep, const Filter& accepts, const OnHit& onHit,
              LayerMask seen = LayerMask::All()) {
  const bool goesSomewhere = SqrLength(sweep.ray.direction) > 0;
  if (!goesSomewhere || !std::isfinite(SqrLength(sweep.ray.origin))) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  world.RefreshForCasts(seen);
  TreeWalk(sweep).Visit(world.tree, [&](const void* leaf) {
    const auto& obstacle = *static_cast<const Obstacle*>(leaf);
    if (!accepts(obstacle)) return;
    if (const std::optional<Impact> impact = Cast(obstacle.solid, sweep)) {
      onHit(RaycastHit{obstacle.collider, impact->point, impact->normal, impact->distance});
    }
  });
}

template <class Filter>
RaycastHit CastNearest(Sweep sweep, const Filter& accepts, LayerMask seen = LayerMask::All()) {
  RaycastHit nearest;
  CastEach(
      sweep, accepts,
      [&](const RaycastHit& hit) {
        nearest = hit;
        sweep.distance = hit.distance;
      },
      seen);
  return nearest;
}

}  // namespace engine
