#pragma once

#include <string>

#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"
#include "game/units/brain.h"
#include "game/units/melee/jump_component.h"

namespace skerwind {

class JumpComponent;
class Pirate;

/// A raider at the bow of a beached longship leaps onto the defender nearest the landing and comes
/// down with a heavy, stunning blow on everyone round it. It fires once; the raider who steps off
/// the ship on foot, or rides none, never leaps.
class DisembarkAttack : public AgentComponent, public IBrainAction {
 public:
  REFLECT(DisembarkAttack, AgentComponent);

  static constexpr float kAtBow = 0.2f;
  static constexpr float kEnemyReach = 0.7f;
  static constexpr float kBlowRadius = 0.4f;

  bool MaybeAct(Brain& brain) override;
  void CancelAttack();

  /// Animation and flight hooks.
  void PlungeJump();
  void OnLand();

  void OnDestroy() override;

  std::string soundLaunchID = "Sfx/English/Jump";
  std::string soundLandID = "Sfx/English/Land";
  NavPos landPos;
  Vec3 faceDirection{0};
  LeapHooks::States leapStates;
  Ref<JumpComponent> jumpComponent;
  std::string attackAnimId = "Plunge_Attack";
  std::string plungeJumpId = "Plunge_Jump";
  Ref<Pirate> pirate;

 protected:
  void Setup() override;

 private:
  /// The ship-riding part is added when the raider boards, after this one was set up.
  void FindPirate();
  void Withdraw();
  void AttackUpdate();
  Vec3 WorldBorder();

  LeapHooks leap;
  Action<> removedHandler;
};

}  // namespace skerwind
