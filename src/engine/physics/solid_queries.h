#pragma once

#include "engine/math/bounds.h"
#include "engine/physics/solid.h"
#include "engine/physics/sweep.h"

namespace engine {

// Bullet's own casts against round shapes are iterative, and miss by more than an arrow is thick.
// These are exact.

std::optional<Impact> Cast(const Solid& solid, const Sweep& sweep);
bool Touches(const Solid& solid, Vec3 center, float radius);
Bounds BoundsOf(const Solid& solid);

}  // namespace engine
