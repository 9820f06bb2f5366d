#pragma once

#include "engine/core/component.h"
#include "engine/physics/collision.h"
#include "game/prelude.h"

namespace engine {
class RigidBody;
}

namespace skerwind {

/// A flying fragment (a splinter of a smashed shield or arrow, a chip of stone): it puffs dust
/// where it strikes, settles onto the navigation mesh once slow, and splashes into the sea.
class Debris : public Component, public ICollisionListener {
 public:
  REFLECT(Debris, Component);

  static constexpr float kSeaLevel = -0.105f;
  static constexpr float kSnapDistanceSquared = 0.2f;

  /// Below this speed a touching fragment lies down on the mesh.
  float mininumVelocity = 1;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void Update() override;

 private:
  Ref<RigidBody> Body();

  Ref<RigidBody> body;
};

}  // namespace skerwind
