#pragma once

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/foundation/states/agent_state.h"
#include "game/units/agent.h"
#include "game/units/agent_component.h"

namespace engine {
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace skerwind {

class Ragdoller;

/// The ball that carries a thrown unit by its chest. Pooled; a copy in use carries one unit.
class Ragdoll : public SelfPoolingPrefab, public ICollisionListener {
 public:
  REFLECT(Ragdoll, SelfPoolingPrefab);

  Ref<RigidBody> rb();
  Ref<SphereCollider> col();

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  /// Damps the flight and pulls it down harder than gravity alone.
  void FixedUpdate() override;

  Ref<Ragdoller> ragdoller;

 private:
  Ref<RigidBody> _rb;
  Ref<SphereCollider> _col;
};

/// Throws its unit off the mesh on a ball, and puts it back where the ball comes to rest: it gets
/// up, dies of a hard landing, or sinks in the sea.
class Ragdoller : public AgentComponent {
 public:
  REFLECT(Ragdoller, AgentComponent);

  static constexpr float kAttachSpeed = 1;
  static constexpr float kEscapeSpeed = 2;  ///< Into a cliff's edge, to go over it.
  static constexpr float kShipSpeedMultiplier = 0.8f;
  static constexpr float kSinkHeight = -0.205f;
  static constexpr float kSeaHeight = -0.105f;
  static constexpr float kSmashSpeed = 12;  ///< Along the contact's normal.

  /// Begins a flight; a unit already flying only takes the new velocity.
  void Launch(Vec3 velocity);
  /// Asked when the unit is pushed into a cliff's edge, or a deck's, at `speed`.
  bool MaybeRagdoll(float speed);
  void DisableRagdoll();
  bool Flying() const { return static_cast<bool>(ragdoll); }

  void OnColEnter(const Collision& collision);
  void OnColStay(const Collision& collision);
  bool TryAttach();
  /// Kills the unit from its fall; `collision` none when it came to rest out of reach of the mesh.
  void Smash(const Collision* collision);

  bool canFallOffShip = true;
  Ref<Ragdoll> ragdoll;
  Shared<AgentState> ragdollState;  ///< "Ragdoll", beside "Grounded".
  Shared<AgentState> riseState;     ///< "Rise", under "Exclusives".

  void OnDestroy() override;

 protected:
  void Setup() override;

 private:
  /// The pool's result is tested: without a ball the unit stays where it is.
  bool BeginFlight(Vec3 velocity);
  void FlightUpdate();
  /// Counts a living unit's end with its squad before it is removed.
  void ReportDeadIfLiving();
};

}  // namespace skerwind
