#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

class ExplosionDef;
class JumpComponent;
struct IProjectileSolver;

/// One soldier's share of a squad's plunge: run for a moment toward the drop, leap down onto the
/// landing point, turn toward the best enemy in front in the last moments of the flight and land
/// with a blow that goes off just ahead. The soldier cannot be hurt while it plunges.
class PlungeAttackComponent : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(PlungeAttackComponent, AgentComponent);

  inline static const std::string soundLaunchID = "Sfx/English/Jump";
  inline static const std::string soundLandID = "Sfx/English/Land";

  /// `jumpOffPos` is not used; ignored unless the unit is alive and grounded.
  void DoPlungeAttack(Vec3 jumpOffPos, const NavPos& landPos, Vec3 faceDirection,
                      IProjectileSolver* jumpSolver, const Ref<ExplosionDef>& attackExplosion,
                      const std::string& jumpSound, float timer);
  void CancelAttack();
  void ModifyAttack(Attack& attack) override;

  /// Animation and flight hooks.
  void PlungeJump();
  void OnJumpUpdate();
  void UpdateTrail();
  void JumpDeactivate();
  void SearchForTarget();
  void FaceTarget();
  void OnLand();

  float attackForwardPosition = 0.2f;
  float attackTargetingTime = 0.2f;
  NavPos landPos;
  Vec3 faceDirection{0, 0, 1};
  Ref<ExplosionDef> attackExplosion;
  std::string jumpSound;
  IProjectileSolver* jumpSolver = nullptr;
  float timer = 0;
  Shared<AgentState> plungeState;
  Shared<AgentState> plungeRunState;
  Shared<AgentState> plungePrepareState;
  Shared<AgentState> plungeAttackState;
  Ref<Agent> target;
  Ref<JumpComponent> jumpComponent;
  std::string attackAnimId = "Plunge_Attack";
  std::string plungeJumpId = "Plunge_Jump";
  Ref<SceneObject> trail;
  /// Raised after the landing blow.
  Event<> OnLanded;

 protected:
  void Setup() override;

 private:
  void RunStep();
  void AttackUpdate();
  void Unsubscribe();

  Action<> landedHandler;
  Action<> updateHandler;
  Action<> deactivateHandler;
};

}  // namespace skerwind
