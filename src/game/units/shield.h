#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/foundation/states/agent_state.h"
#include "game/units/agent.h"
#include "game/units/attack.h"

namespace skerwind {

class Arrow;
class Brain;
class ReusableParticle;
class SpriteStamperRoot;
class Swordsman;

/// A swordsman's shield: raised toward a ranged threat, lowered for melee, and swung up to parry
/// a stroke that comes at its bearer from the front.
class Shield : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(Shield, AgentComponent);

  /// A melee brain begins a stroke at this unit; it parries while ready or charging.
  void MaybeParry(const Ref<Brain>& attacker);
  void ModifyAttack(Attack& attack) override;
  /// Sticks an arrow near the middle of the shield's face, where it stays as a stamp.
  void Stick(const Ref<Arrow>& arrow);

  Ref<Transform> shield;              ///< Its +z is the shield's face.
  Ref<ReusableParticle> shieldSmash;  ///< Put where a blocked stroke or thrust lands.
  bool parryAnim = false;             ///< Set by the "Parry" clip over its blocking part.
  float shieldLerp = 0;               ///< How far it is raised, 0 to 1.
  Vec3 sheildDirTarget{0, 0, 1};
  Ref<Swordsman> swordsman;
  Ref<Brain> attacker;                   ///< Whose stroke is being parried.
  Ref<SpriteStamperRoot> spriteStamper;  ///< Made for the first arrow that sticks.

  std::string shieldSwordBlockSound = "Sfx/English/SwordShield/Deflect";
  std::string shieldArrowBounceSound = "Sfx/English/SwordShield/DeflectArrow";
  std::string shieldArrowStickSound = "Sfx/English/SwordShield/ArrowStick";
  std::string shieldArrowSmashSound = "Sfx/English/SwordShield/ArrowSmash";
  std::string shieldBlockSound = "Sfx/English/SwordShield/ShieldBlock";
  std::string shieldUpSound = "Sfx/English/SwordShield/ShieldUp";
  std::string shieldDownSound = "Sfx/English/SwordShield/ShieldDown";

  Shared<AgentState> shieldCheck;
  Shared<AgentState> noShield;
  Shared<AgentState> shielding;
  Shared<AgentState> spearShield;
  Shared<AgentState> rangeShield;
  Shared<AgentState> parry;

 protected:
  void Setup() override;

 private:
  /// "ShieldCheck" is on exactly while the swordsman idles, stands ready, hunts or charges.
  void RangeCheck();
  void ShieldCheck();
  void ShieldingUpdate();
  void ShieldAnimParams();
  void ParryUpdate();
  /// A pike on the braced shield, or a leap onto the raised one; true when it was either.
  bool BracedAgainst(Attack& attack, float facing);
  /// Queues `sound`, then the shield's own knock, on the shield's object.
  void BlockSounds(const std::string& sound);
};

}  // namespace skerwind
