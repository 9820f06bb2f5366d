#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;

/// What a cast met. It tests false, and has no collider, when that was nothing.
struct RaycastHit {
  explicit operator bool() const { return static_cast<bool>(collider); }

  Ref<Collider> collider;
  Vec3 point{0};       ///< On the collider's surface.
  Vec3 normal{0};      ///< Away from that surface, towards what was cast.
  float distance = 0;  ///< How far the ray's origin, or the shape's centre, had come.
};

}  // namespace engine
