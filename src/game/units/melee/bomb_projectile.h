#pragma once

#include <memory>
#include <optional>

#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/melee/throwable.h"

namespace engine {
class ParticleSystem;
}

namespace skerwind {

class Agent;
class ExplosionDef;
class SimpleProjectile;
struct IProjectileSolver;

/// A hero's bomb: carried in the hand with its fuse lit, lobbed at a spot and blown where it lands;
/// a throw cut short blows it at once at the thrower's feet. Pooled; it goes back four seconds
/// after.
class BombProjectile : public SelfPoolingPrefab, public IThrowable {
 public:
  REFLECT(BombProjectile, SelfPoolingPrefab);

  static constexpr float kDyingSeconds = 4;

  BombProjectile();
  ~BombProjectile() override;

  void Setup(const NavPos& target, IProjectileSolver* solver, float gravity,
             const Ref<Agent>& owningAgent, const Ref<ExplosionDef>& explosionOverride);
  void Explode(const Ref<ExplosionDef>& explosion, const NavPos& navPos);

  void AttachTo(const Ref<Transform>& newParent) override;
  void SetVisible(bool visibility) override;
  void ThrowAt(Vec3 worldSpaceTarget) override;
  void Drop() override;

  void OnInstantiate() override;
  void FixedUpdate() override;
  void OnDisable() override;

  Ref<SceneObject> visible;
  Ref<ParticleSystem> effect;
  Ref<Transform> translator;
  Ref<Transform> rotator;
  Ref<ExplosionDef> explosionDefinition;
  Ref<ExplosionDef> explosionOverride;
  Ref<ExplosionDef> droppedExplosion;
  float angularVelocity = 90;
  float startAngle = 90;
  IProjectileSolver* solver = nullptr;
  float gravity = 0;
  Ref<Agent> owningAgent;
  std::unique_ptr<SimpleProjectile> projectile;
  NavPos target;
  AgentStateRoot root{4};
  Shared<AgentState> flying;
  Shared<AgentState> dying;

 private:
  void FlightStep();
  /// Hides the bomb and lets it go back to its pool a while later.
  void Die();
  /// Where a bomb let go off the mesh goes off, at the next fixed step.
  std::optional<Vec3> pendingBlast;
};

}  // namespace skerwind
