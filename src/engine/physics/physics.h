#pragma once

#include <span>
#include <vector>

#include "engine/core/layers.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"

namespace engine {

/// Questions about the colliders that are active and enabled, as they stand at this moment. For the
/// main thread only.
///
/// A cast ignores a solid that it starts in or touching, and the backs of a mesh's triangles. Its
/// `distance` may be infinite.
namespace Physics {

inline constexpr Vec3 kGravity(0, -9.81f, 0);

/// The nearest hit.
RaycastHit Raycast(const Ray& ray, float distance, LayerMask mask);
RaycastHit Linecast(Vec3 from, Vec3 to, LayerMask mask);
/// Whether `Linecast` would hit anything. It stops at the first hit that it meets, which need not
/// be the nearest. A recent answer is given again while nothing on the layers came, went or moved:
/// as for `RememberedRaycast`, an object that takes a collider onto those layers without moving it
/// is not seen until something there changes. The game puts colliders onto other layers in place
/// only as they become landings, debris or blood, which nobody asks this of.
bool LineBlocked(Vec3 from, Vec3 to, LayerMask mask);

/// Fills `hits` with one hit for each collider, nearest first, and returns how many it holds. What
/// does not fit is dropped.
int RaycastAll(const Ray& ray, float distance, LayerMask mask, std::span<RaycastHit> hits);

RaycastHit SphereCast(const Ray& ray, float radius, float distance, LayerMask mask);
/// Casts a box that is aligned with the world's axes. It may be flat.
RaycastHit BoxCast(const Ray& ray, Vec3 halfSize, float distance, LayerMask mask);

/// Whether a sphere touches any collider. With radius 0, whether the point is inside a solid; a
/// mesh is only a skin. Recent answers are kept as `LineBlocked`'s are.
bool CheckSphere(Vec3 center, float radius, LayerMask mask);

/// The layers whose colliders stop a rigid body on `layer`, by the asset "Physics". Without that
/// asset, all.
LayerMask CollidingLayers(int layer);

}  // namespace Physics
}  // namespace engine
