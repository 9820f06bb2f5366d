#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/units/agent_component.h"

namespace skerwind {

class ReusableEffect;
class Squad;

/// The four numbers of a blow. Unit tables, upgrades and traits add and scale them.
struct AttackSettings {
  REFLECT_FIELDS(AttackSettings, damage, knockback, launchImpulse, stun);

  float damage = 0;         ///< Health taken.
  float knockback = 0;      ///< Velocity given, times the victim's mass.
  float launchImpulse = 0;  ///< Lift, over the victim's scale squared; it flies from 0.9.
  float stun = 0;           ///< What the victim's stun gathers.

  friend AttackSettings operator+(AttackSettings a, AttackSettings b) {
    return {a.damage + b.damage, a.knockback + b.knockback, a.launchImpulse + b.launchImpulse,
            a.stun + b.stun};
  }
  friend AttackSettings operator-(AttackSettings a, AttackSettings b) {
    return {a.damage - b.damage, a.knockback - b.knockback, a.launchImpulse - b.launchImpulse,
            a.stun - b.stun};
  }
  friend AttackSettings operator*(AttackSettings a, AttackSettings b) {
    return {a.damage * b.damage, a.knockback * b.knockback, a.launchImpulse * b.launchImpulse,
            a.stun * b.stun};
  }
  friend AttackSettings operator*(AttackSettings a, float s) {
    return {a.damage * s, a.knockback * s, a.launchImpulse * s, a.stun * s};
  }
  friend bool operator==(const AttackSettings&, const AttackSettings&) = default;
};

/// One blow on its way to a victim. The victim's responders may change it before it lands.
struct Attack {
  Attack() = default;
  /// A blow from bare numbers always stuns with 1.
  Attack(float damage, float knockback, float launchImpulse, Vec3 direction, Vec3 pos,
         Ref<Component> monoAttacker, Ref<Squad> killerSquad, std::string weapon);
  Attack(AttackSettings settings, Vec3 direction, Vec3 pos, Ref<Component> monoAttacker,
         Ref<Squad> killerSquad, std::string weapon);

  float& damage() { return settings.damage; }
  float& knockback() { return settings.knockback; }
  float& launchImpulse() { return settings.launchImpulse; }
  float& stun() { return settings.stun; }

  /// "prefix/suffix", such as "Sfx/English/Sword/Hit".
  std::string Sound() const { return soundPrefix + "/" + soundSuffix; }
  bool HasSound() const { return !soundSuffix.empty() && !soundPrefix.empty(); }

  AttackSettings settings;
  Vec3 direction{0};  ///< From the striker to the victim.
  Ref<Component> monoAttacker;
  Ref<Squad> killerSquad;
  Vec3 pos{0};  ///< Where it lands, in the world.
  std::string soundPrefix;
  std::string soundSuffix = "Hit";
  bool ignore = false;         ///< A responder set it: the victim disregards the blow.
  Ref<ReusableEffect> effect;  ///< Played where the blow lands, unless a responder ignored it.
};

/// Changes a blow dealt to its agent before it lands, in hierarchy order.
struct IAttackResponder {
  virtual ~IAttackResponder() = default;
  virtual void ModifyAttack(Attack& attack) = 0;
};

/// Divides the damage of every blow by a factor chosen by the squad's level.
class Armor : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(Armor, AgentComponent);

  void ModifyAttack(Attack& attack) override;

  std::vector<float> armor{0.7f, 1.0f, 1.3f};  ///< Divisors by squad level.
};

}  // namespace skerwind
