#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_hit.h"
#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/foundation/states/agent_state.h"
#include "game/units/attack.h"
#include "game/units/ranged/projectile.h"

namespace engine {
class Collider;
class RigidBody;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace skerwind {

class Agent;
class ReusableParticle;
class SpriteStamperRoot;
struct SpriteStampDef;

/// The pooled base of what is shot along a trajectory grid: arrows, heavy arrows, thrown axes.
/// While it flies it is no physics body: it steps its own `Projectile` each fixed step and casts a
/// ray ahead, so it lands where the grid said. Only after a bounce does it tumble as a rigid body.
///
/// States: "Held" (taken, perhaps nocked) or "Flying", which holds "Tumbling" or "Projectiling".
class Shootable : public SelfPoolingPrefab {
 public:
  REFLECT(Shootable, SelfPoolingPrefab);

  Shootable();

  void OnInstantiate() override;
  void OnGet() override;
  void FixedUpdate() override;
  virtual void Shoot(const Ref<Agent>& shooter, Vec3 velocity,
                     const ProjectileSettings& projectileSettings,
                     const AttackSettings& attackSettings, LayerMask mask0, LayerMask mask1);

  Vec3 velocity() const { return projectile.velocity; }
  const Shared<AgentState>& rootState() { return stateRoot.RootState(); }
  /// The shooter's squad while the shooter lives.
  Ref<Squad> KillerSquad() const;
  /// The cast of this step: against `mask0` while rising, `mask1` from level on.
  LayerMask StepMask() const { return projectile.velocity.y > 0 ? mask0 : mask1; }

  /// Shakes the camera, if there is one, by `strength`.
  static void Shake(float strength);

  Ref<RigidBody> rb;
  Ref<Collider> col;
  Projectile projectile;
  Ref<Agent> shooter;
  AttackSettings attackSettings;
  ProjectileSettings projectileSettings;
  LayerMask mask0;
  LayerMask mask1;
  LayerMask fineMask;
  int hitLayer = -1;
  AgentStateRoot stateRoot{4};
  Shared<AgentState> held;
  Shared<AgentState> tumbling;
  Shared<AgentState> projectiling;
  Shared<AgentState> flying;

  static constexpr float kSeaHeight = -0.105f;
};

/// What an ordinary arrow and a heavy one have alike: the effects and sounds of their ends, and the
/// sprites that they leave stuck in the ground. Once it tumbles, the ground's touch ends it.
class ArrowShot : public Shootable, public ICollisionListener {
 public:
  REFLECT(ArrowShot, Shootable);

  void OnCollisionStay(const Collision& collision) override;

  /// One of `stampedSprites` at random, drawn as `spriteRenderer` draws the arrow now.
  SpriteStampDef GetStamp();

  Ref<ReusableParticle> arrowSmash;
  Ref<ReusableParticle> arrowSplash;
  Ref<SpriteRenderer> spriteRenderer;
  std::vector<Ref<Sprite>> stampedSprites;
  int bounces = 0;
  std::string attackSound = "Sfx/Juice/Arrow/";  ///< The weapon of its blows.
  std::string bounceSound = "Sfx/Juice/ImpactArrowGroundBounce";
  std::string stickSound = "Sfx/Juice/ImpactArrowGroundStick";
  std::string stickShieldSound = "Sfx/Juice/ImpactArrowShieldStick";
  std::string smashSound = "Sfx/Juice/ImpactArrowGroundSmash";
  std::string splashSound = "Sfx/Juice/ImpactArrowWater";

 protected:
  /// Ends the flight in the sea at `pos`, with its sound and splash.
  void Sink(Vec3 pos);
  /// Ends the flight where `hit` met the ground: where the ground takes stamps, the arrow stays
  /// there, leaning along its flight, as a stamp.
  void StickIn(const RaycastHit& hit);
};

/// An ordinary arrow: it hurts the first enemy body its ray meets and glances off one it did not
/// kill; in the ground it sticks, shatters or glances off, the steeper the likelier to stay; in
/// the sea it splashes.
class Arrow : public ArrowShot {
 public:
  REFLECT(Arrow, ArrowShot);

  void OnInstantiate() override;
  void Shoot(const Ref<Agent>& shooter, Vec3 velocity, const ProjectileSettings& projectileSettings,
             const AttackSettings& attackSettings, LayerMask mask0, LayerMask mask1) override;
  void OnCollisionEnter(const Collision& collision) override;

  void Smash(Vec3 pos, Vec3 dir);
  void Stick(const RaycastHit& hit);
  void Bounce(Vec3 normal);

  std::function<void(Ref<Arrow>)> onHitGround;

 private:
  void FlightStep();
  void WaterCheck();
};

}  // namespace skerwind
