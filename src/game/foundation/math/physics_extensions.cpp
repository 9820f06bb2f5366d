/*
 * Small queries on the physics settings and on colliders, which change nothing.
 */
#include "game/foundation/math/physics_extensions.h"

#include "engine/physics/physics.h"

namespace skerwind {

LayerMask PhysicsExtensions::GetCollidingLayers(const SceneMember& member) {
  LayerMask named;
  for (int layer = 0; layer < Layers::kCount; ++layer) {
    if (!Layers::Name(layer).empty()) named = named | LayerMask::Of(layer);
  }
  // Layers without a name drop out here, even where the collision settings include them.
  return named & Physics::CollidingLayers(member.sceneObject->layer);
}

Vec3 PhysicsExtensions::GetWorldPosition(const SphereCollider& sphere) {
  return sphere.transform->TransformPoint(sphere.Center());
}

}  // namespace skerwind
