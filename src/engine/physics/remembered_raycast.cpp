/*
 * Repeats the last raycast's answer while the ray, distance, mask, world and change count all
 * match, and otherwise casts and records them anew.
 */
#include "engine/physics/remembered_raycast.h"

#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

bool RememberedRaycast::StillHolds(const Ray& next, float nextDistance, LayerMask nextMask) const {
  // Comparing bytes tells 0.0 from -0.0, which at worst costs a needless cast.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (!known || !same(ray, next) || !same(distance, nextDistance) || mask != nextMask) return false;
  const PhysicsWorld& now = PhysicsWorld::Get();
  // Counts start from zero in each world, so an equal count proves nothing unless the serial
  // matches too.
  if (now.serial != world || now.ChangesOn(mask) != changes) return false;
  // A collider that left the mask's layers without moving is no longer met.
  return !hitSomething || (hit.collider && mask.Has(hit.collider->sceneObject->layer));
}

RaycastHit RememberedRaycast::Raycast(const Ray& next, float nextDistance, LayerMask nextMask) {
  if (StillHolds(next, nextDistance, nextMask)) return hit;
  hit = Physics::Raycast(next, nextDistance, nextMask);
  ray = next;
  distance = nextDistance;
  mask = nextMask;
  world = PhysicsWorld::Get().serial;
  changes = PhysicsWorld::Get().ChangesOn(nextMask);
  // Stored apart from the hit, whose collider may test false later and make an old hit look like a
  // miss.
  hitSomething = static_cast<bool>(hit);
  known = true;
  return hit;
}

}  // namespace engine
