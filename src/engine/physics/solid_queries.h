#pragma once

#include "engine/math/bounds.h"
#include "engine/physics/solid.h"
#include "engine/physics/sweep.h"

namespace engine {

// Bullet's own casts against round shapes are iterative, and miss by more than an arrow is thick.
// These are exact.

std::optional<Impact> Cast(const Solid& solid, const Sweep& sweep);
bool Touches(const Solid& solid, Vec3 center, float radius);
/// Where a sphere that touches (within 1e-4) or sinks into a box, sphere or capsule meets it: the
/// nearest point of its surface, and the way out from there towards the sphere's centre (from a
/// centre inside the core, through the nearest face). Nothing for a sphere clear of it, and for
/// meshes, which are only skins. The distance is 0.
std::optional<Impact> Contact(const Solid& solid, Vec3 center, float radius);
Bounds BoundsOf(const Solid& solid);

}  // namespace engine
