#pragma once

#include <string>

#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"
#include "game/units/brain.h"
#include "game/units/melee/jump_component.h"
#include "game/units/worry.h"

namespace skerwind {

class JumpComponent;
class Swordsman;

/// A swordsman's leap: with an enemy close by it crouches, leaps onto it and lands with a blow that
/// strikes everyone round the landing point, the nearest hardest. While it crouches and flies its
/// victim sees it coming. It starts as a brain action or when the swordsman begins a charge.
class JumpAttack : public AgentComponent, public IBrainAction, public IThreat {
 public:
  REFLECT(JumpAttack, AgentComponent);

  static constexpr float kDistance = 1.6f;
  static constexpr float kSqDistance = kDistance * kDistance;
  static constexpr float kMinDistance = 0.32f;
  static constexpr float kCooldown = 2;
  static constexpr float kBlowRadius = 0.4f;

  bool MaybeAct(Brain& brain) override;
  bool MaybeAttack(const Ref<Agent>& possibleTarget);
  bool CanJumpAttack(const Ref<Agent>& possibleTarget);
  void Attack(const Ref<Agent>& possibleTarget);
  void CancelAttack();

  /// Animation and flight hooks.
  void PlungeJump();
  void OnLand();

  Vec3 GetPos(const Ref<Agent>& victim) override;
  Vec3 GetThreatDir(const Ref<Agent>& victim) override;
  float GetThreatDistance(const Ref<Agent>& victim) override;
  bool GetTreatValid(const Ref<Agent>& victim) override;

  std::string soundLaunchID = "Sfx/English/Jump";
  std::string soundLandHitID = "Sfx/English/Land";
  std::string soundLandMissID = "Sfx/English/Land";
  NavPos landPos;
  Vec3 faceDirection{0};
  LeapHooks::States leapStates;
  AttackSettings attackSettings{3, 2.5f, 0, 2.5f};
  Ref<Agent> target;
  Ref<JumpComponent> jumpComponent;
  std::string attackAnimId = "Plunge_Attack";
  std::string plungeJumpId = "Plunge_Jump";
  bool hitShield = false;  ///< The last leap came down on a raised shield.

 protected:
  void Setup() override;

 private:
  void PursuitStart();
  void PrepareUpdate();
  void AttackUpdate();

  Ref<Swordsman> swordsman;
  LeapHooks leap;
};

}  // namespace skerwind
