#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"
#include "game/units/ranged/archery.h"

namespace skerwind {

class Agent;
class HeroVoice;

/// The hero becomes a giant: larger, harder and louder, with a voice of its own.
class HeroTraitGiant : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroTraitGiant, HeroUpgradeDefinition);

  static inline DebugChannelGroup dbgGroup{"HeroTraitGiant"};

  void OnPurchased(HeroDefinition& hero, int level) override;
  void OnAppliedToSquad(EnglishSquad& squad, int level) override;
  /// The voice for the hero's gender, or none when the look has not settled it.
  Ref<HeroVoice> GetVoiceFor(const HeroDefinition& hero) const;
  /// Makes the hero's own unit a giant of that squad level.
  void ModifyHeroAgent(Agent& agent, int squadLevel, const std::string& heroDbgName) const;

  Ref<HeroVoice> maleVoice;
  Ref<HeroVoice> femaleVoice;
  std::vector<float> agentScale{1.175f, 1.2f, 1.225f, 1.25f};
  std::vector<float> armorLevels{3, 6, 8, 10};
  std::vector<AttackSettings> attackLevels;
  std::vector<float> stunMultiplierLevels{0.8f, 0.75f, 0.7f, 0.65f};
  std::string swordSoundPrefix = "Sfx/English/Tank";
  SoundEventReference moveSound{"Sfx/English/Tank/Move"};
  SoundEventReference swingSound{"Sfx/English/Tank/Swing"};
  SoundEventReference hurtSound{"Sfx/English/Tank/Hurt"};
  SoundEventReference deathSound{"Sfx/English/Tank/Die"};
};

/// A hero who never flees: the squad cannot evacuate.
class HeroTraitNoFlee : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroTraitNoFlee, HeroUpgradeDefinition);

  static constexpr std::string_view kTooltip = "HERO_TRAITS/NO_FLEE/ABILITY_TOOLTIP";

  void OnAppliedToSquad(EnglishSquad& squad, int level) override;
};

/// A hero whose squad refills faster or slower.
class HeroTraitReplenish : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroTraitReplenish, HeroUpgradeDefinition);

  void OnAppliedToSquad(EnglishSquad& squad, int level) override;

  float replenishTimeMultiplier = 1;
};

/// Scales the speed, armour and attacks of the hero's unit and soldiers.
class HeroTraitStatsModifier : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroTraitStatsModifier, HeroUpgradeDefinition);

  static inline DebugChannelGroup dbgGroup{"HeroTraitStatsModifier"};

  void OnAttachedToMonoHero(MonoHero& monoHero, int level) override;
  void OnAppliedToSquad(EnglishSquad& squad, int level) override;
  /// In place: applied twice to one unit, it compounds.
  void ApplyModifications(Ref<Agent> agent) const;

  static void ModifyFloatList(std::vector<float>& list, float multiplier);
  static void ModifyAttackList(std::vector<AttackSettings>& list, const AttackSettings& multiplier);

  float speedModifier = 1;
  float armorMultiplier = 1;
  AttackSettings swordsmanAttackMultiplier{1, 1, 1, 1};
  Archery::ArcherySettings archerySettingsMultiplier{{1, 1, 1, 1}, 1, 1, 1};
  AttackSettings spearAttackMultiplier{1, 1, 1, 1};

 private:
  void ApplyArmourModification(Agent& agent) const;
  void ApplySwordsmanModifications(Agent& agent) const;
  void ApplyArcheryModifications(Agent& agent) const;
  void ApplySpearModifications(Agent& agent) const;
};

/// Changes the charges and cooldowns of the squad's abilities, or bans its evacuation.
class HeroTraitAbilityModifier : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroTraitAbilityModifier, HeroUpgradeDefinition);

  static inline DebugChannelGroup dbgGroup{"HeroTraitAbilityModifier"};

  /// Every ability of the squad exists by now: traits come last.
  void OnAppliedToSquad(EnglishSquad& squad, int level) override;

  int extraCharges = 0;
  float cooldownMultiplier = 1;
  float replenishTimeMultiplier = 1;
  bool banEvac = false;
};

/// Takes a share off the cost of one kind of upgrade for this hero.
class HeroTraitCheaperUpgrades : public HeroUpgradeDefinition {
 public:
  REFLECT(HeroTraitCheaperUpgrades, HeroUpgradeDefinition);

  static inline DebugChannelGroup dbgGroup{"HeroTraitCheaperUpgrades"};

  void OnAttachedToHero(HeroDefinition& hero, int level) override;

  HeroUpgradeTypeEnum affectsType = HeroUpgradeTypeEnum::Item;
  float discount = 0;
};

/// A trait that puts a component of class T on the hero's units: on every soldier template the
/// look makes, and on the hero's own unit.
template <class T>
class HeroUpgradeAgentComponent : public HeroUpgradeDefinition {
 public:
  static inline DebugChannelGroup dbgGroup{"HeroUpgradeAgentComponent"};

  void OnAttachedToMonoHero(MonoHero& monoHero, int level) override;
  void OnAppliedToSquad(EnglishSquad& squad, int level) override;
  /// The unit's component of class T, added when it has none.
  Ref<T> AddComponent(Ref<Agent> agent) const;

 protected:
  virtual void OnComponentAdded(Agent& agent, T& component) const {}
};

/// Blows knock a sturdy unit about less.
class HeroTraitSturdyComponent : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(HeroTraitSturdyComponent, AgentComponent);

  void ModifyAttack(Attack& attack) override;

  float knockbackMultiplier = 0.3f;
  float stunMultiplier = 0.2f;
  float launchMultiplier = 0;

 protected:
  void Setup() override;
};

/// The hero and the soldiers stand firm; pikes also shove harder.
class HeroTraitSturdy : public HeroUpgradeAgentComponent<HeroTraitSturdyComponent> {
 public:
  REFLECT(HeroTraitSturdy, HeroUpgradeDefinition);

  void OnAttachedToMonoHero(MonoHero& monoHero, int level) override;
  /// Pikemen knock back a quarter harder. Nothing for other units.
  static void ModifySpear(Ref<Agent> agent);
};

}  // namespace skerwind
