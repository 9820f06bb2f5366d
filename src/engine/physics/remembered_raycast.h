#pragma once

#include <cstdint>

#include "engine/core/layers.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

/// One ray's last hit, given again without casting while the ray is the same to the bit and no
/// collider on the mask's layers has come, gone or moved since: for what is cast every frame under
/// a pointer that stands still. An object that takes a collider onto one of those layers without
/// moving it is not noticed until something there changes.
class RememberedRaycast {
 public:
  RaycastHit Raycast(const Ray& ray, float distance, LayerMask mask);

 private:
  bool StillHolds(const Ray& ray, float distance, LayerMask mask) const;

  Ray ray;
  float distance = 0;
  LayerMask mask;
  uint64_t world = 0;
  uint64_t changes = 0;
  bool hitSomething = false;
  bool known = false;
  RaycastHit hit;
};

}  // namespace engine
