#pragma once

#include <string>

#include "game/units/brain.h"

namespace skerwind {

/// The heavy raiders' melee brain: walk straight at the nearest enemy, strike whenever it is in
/// reach, and once the stamina is spent stand off for a second to get breath back. No hunting, no
/// charges, no clashes; a shield can parry its strokes.
class TankBrain : public CloseCombatBrain {
 public:
  REFLECT(TankBrain, CloseCombatBrain);

  static constexpr float kPursueDistance = 2;
  static constexpr float kGiveUpDistance = 3;
  static constexpr float kRecoverSeconds = 1;

  /// Starts a stroke when the target is in reach.
  bool Attack(const Ref<Agent>& targetAgent);
  skerwind::Attack GetAttack(Ref<Agent> target) override;
  /// The "Attack" clip's event: lands the stroke.
  void Hit();

  float damage = 1;
  float knockback = 1;
  std::string swingSound = "Sfx/English/Sword/Swing";
  std::string swordSound = "Sfx/English/Sword";
  std::string chargeSound = "Sfx/English/SwordShield/Charge";
  float attackStaminaCost = 0.3f;
  float stamina = 1;

  Ref<Agent> target;
  Shared<AgentState> idle;
  Shared<AgentState> pursuing;
  Shared<AgentState> attack;
  Shared<AgentState> recover;

 protected:
  void Setup() override;

 private:
  void IdleUpdate();
  void PursuingUpdate();
  void StrokeUpdate();
  void RecoverUpdate();
};

}  // namespace skerwind
