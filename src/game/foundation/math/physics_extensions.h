#pragma once

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "game/prelude.h"

namespace skerwind {
inline namespace PhysicsExtensions {

/// The named layers that collide with the layer of a scene object, or of a component's object.
LayerMask GetCollidingLayers(const SceneMember& member);

/// The sphere's centre in the world.
Vec3 GetWorldPosition(const SphereCollider& sphere);

}  // namespace PhysicsExtensions
}  // namespace skerwind
