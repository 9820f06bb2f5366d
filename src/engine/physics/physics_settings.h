#pragma once

#include <array>

#include "engine/core/asset.h"
#include "engine/core/layers.h"

namespace engine {

/// Which layers collide. Content writes `collisions: {Debris: [Modules, Houses]}`; a pair holds
/// both ways round, and pairs that it leaves out pass through each other.
class PhysicsSettings : public Asset {
 public:
  REFLECT(PhysicsSettings, Asset);

  std::array<LayerMask, Layers::kCount> collidingLayers{};

 private:
  void ReadCollisions(const Node& node, ValueReader& reader);
};

}  // namespace engine
