/*
 * Carries out hero traits at the moments an upgrade passes through: purchase, attachment to the
 * hero or his look, and application to a squad. Look hooks change the current soldier template and
 * subscribe to its replacement, so later templates are changed too. Squad hooks change the
 * commander's agent or the abilities held by the squad's upgrade manager. Most number changes
 * multiply values in place, so running one twice on the same object compounds it, while the
 * giant's levels are written over the old ones.
 */
#include "game/heroes/upgrades/hero_traits.h"

#include <algorithm>

#include "engine/content/content.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/banner/flag_pole.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/look/mono_hero.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/death.h"
#include "game/units/melee/spear.h"
#include "game/units/stun.h"
#include "game/units/swordsman.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Move"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Swing"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Hurt"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Die"},
    {engine::RequireContent::Kind::Text, "HERO_TRAITS/NO_FLEE/ABILITY_TOOLTIP"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Hit"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Kill"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Tank/Clash"}};
}  // namespace

namespace skerwind {

DECLARE(HeroTraitGiant) {
  FIELDS(maleVoice, femaleVoice, agentScale, armorLevels, attackLevels, stunMultiplierLevels,
         swordSoundPrefix, moveSound, swingSound, hurtSound, deathSound);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound},
                     {"moveSound", "swingSound", "hurtSound", "deathSound"});
  // The prefix is not a sound name by itself; the names come from adding these endings to it.
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}},
                     {"swordSoundPrefix"});
}
DECLARE(HeroTraitNoFlee) {}
DECLARE(HeroTraitReplenish) { FIELDS(replenishTimeMultiplier); }
DECLARE(HeroTraitStatsModifier) {
  FIELDS(speedModifier, armorMultiplier, swordsmanAttackMultiplier, archerySettingsMultiplier,
         spearAttackMultiplier);
}
DECLARE(HeroTraitAbilityModifier) {
  FIELDS(extraCharges, cooldownMultiplier, replenishTimeMultiplier, banEvac);
}
DECLARE(HeroTraitCheaperUpgrades) { FIELDS(affectsType, discount); }
DECLARE(HeroTraitSturdyComponent) { FIELDS(knockbackMultiplier, stunMultiplier, launchMultiplier); }
DECLARE(HeroTraitSturdy) {}

// Giant

void HeroTraitGiant::OnPurchased(HeroDefinition& hero, int) {
  // An empty result leaves the hero the voice he already has.
  if (const Ref<HeroVoice> voice = GetVoiceFor(hero)) hero.voice = voice;
}

// Changes the commander alone, and picks his values by the squad's level at this moment, not by
// the trait's own level.
void HeroTraitGiant::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  if (const Ref<Agent> hero = squad.HeroAgent()) {
    ModifyHeroAgent(*hero, squad.level, squad.hero ? squad.hero->DbgName() : std::string());
  }
}

// A hero without a "Gender" property gets no voice from here. Any value other than "Female"
// selects the male one.
Ref<HeroVoice> HeroTraitGiant::GetVoiceFor(const HeroDefinition& hero) const {
  const std::optional<std::string> gender = hero.propertyBank.TryGetValue("Gender");
  if (!gender) return {};
  return *gender == "Female" ? femaleVoice : maleVoice;
}

// Applies the giant's size, fighting values and sounds to one agent. Parts that the agent lacks
// are skipped, so it need not carry a sword, armour or a banner.
void HeroTraitGiant::ModifyHeroAgent(Agent& agent, int squadLevel, const std::string&) const {
  // Read before the scale is set, because the banner's correction further down needs the ratio of
  // old to new.
  const float oldScale = agent.Scale();
  // Levels past the end use the last scale: with three entries, level 5 reads the third. The check
  // for an empty list comes first because `size() - 1` would wrap around and `at` would throw.
  if (!agentScale.empty())
    agent.SetScale(agentScale.at(std::clamp<size_t>(squadLevel, 0, agentScale.size() - 1)));
  const float newScale = agent.Scale();
  agent.hurtSound = hurtSound.Name();
  if (const Ref<Swordsman> sword = agent.GetComponent<Swordsman>()) {
    // Overwrites the first entries of the sword's lists and leaves those beyond `attackLevels`
    // alone: damage {1, 2, 3, 4} with two levels of 5 and 6 becomes {5, 6, 3, 4}. A shorter list
    // grows by one entry at a time, and the filler is replaced at once by the level's value.
    for (size_t i = 0; i < attackLevels.size(); ++i) {
      const auto set = [i](std::vector<float>& list, float value) {
        if (list.size() <= i) list.resize(i + 1, list.empty() ? 1.0f : list.back());
        list[i] = value;
      };
      set(sword->damageLevels, attackLevels[i].damage);
      set(sword->knockbackLevels, attackLevels[i].knockback);
      set(sword->stunLevels, attackLevels[i].stun);
    }
    sword->swordSound = swordSoundPrefix;
    sword->swingSound = swingSound.Name();
  }
  // The whole list is replaced here, unlike the sword's lists, which keep their further entries.
  if (const Ref<Armor> armor = agent.GetComponent<Armor>()) armor->armor = armorLevels;
  // Without levels the agent keeps its own stun multiplier.
  if (const Ref<Stun> stun = agent.GetComponent<Stun>(); stun && !stunMultiplierLevels.empty()) {
    stun->stunMultiplier =
        stunMultiplierLevels.at(std::clamp<size_t>(squadLevel, 0, stunMultiplierLevels.size() - 1));
  }
  // The banner keeps its size on a larger bearer.
  if (const Ref<FlagPole> pole = agent.GetComponentInChildren<FlagPole>(Inactive::Include);
      pole && newScale > 0) {
    // Growing from 1 to 1.25 multiplies the pole's local scale by 0.8, which cancels the bearer's
    // growth. The test for a positive scale guards the division.
    pole->transform->SetLocalScale(pole->transform->LocalScale() * (oldScale / newScale));
  }
  if (const Ref<Body> body = agent.GetComponent<Body>()) body->baseMoveSoundRef = moveSound.Name();
  if (const Ref<Death> death = agent.GetComponent<Death>()) death->deathSound = deathSound.Name();
}

// Flight and rest

void HeroTraitNoFlee::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  if (!squad.upgradeManager) return;
  // The ban works only on an ability the squad already holds when the trait is applied; otherwise
  // nothing happens.
  if (const Ref<EvacuateAbility> flight = squad.upgradeManager->GetUpgrade<EvacuateAbility>())
    flight->BanAbility(std::string(kTooltip));
}

// Multiplies the time in place, so it combines with the multiplier of `HeroTraitAbilityModifier`:
// 0.5 from each leaves a quarter of the time.
void HeroTraitReplenish::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  if (!squad.upgradeManager) return;
  if (const Ref<ReplenishAbility> rest = squad.upgradeManager->GetUpgrade<ReplenishAbility>())
    rest->replenishTime *= replenishTimeMultiplier;
}

// Stats

void HeroTraitStatsModifier::ModifyFloatList(std::vector<float>& list, float multiplier) {
  for (float& value : list) value *= multiplier;
}

void HeroTraitStatsModifier::ModifyAttackList(std::vector<AttackSettings>& list,
                                              const AttackSettings& multiplier) {
  for (AttackSettings& value : list) value = value * multiplier;
}

// Subscribes for later templates, then changes the present one by hand, since the subscription
// covers only changes still to come.
void HeroTraitStatsModifier::OnAttachedToMonoHero(MonoHero& monoHero, int) {
  // Every new copy of the soldier template gets the change once, as it becomes the current one.
  monoHero.onMinionPrefabChanged.Add(this, [this](Ref<Agent> agent) { ApplyModifications(agent); });
  ApplyModifications(monoHero.minionPrefab());
}

void HeroTraitStatsModifier::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  // The commander is an agent of his own, so the change made to the soldier template does not
  // cover him.
  ApplyModifications(squad.HeroAgent());
}

// Must run once per agent, as the products are written back: a speed multiplier of 1.5 applied
// twice gives 2.25. A null agent, such as a look without a soldier template, is ignored. Each
// helper skips a missing component, so the same trait fits swordsmen, archers and spearmen.
void HeroTraitStatsModifier::ApplyModifications(Ref<Agent> agent) const {
  if (!agent) return;
  agent->maxSpeed *= speedModifier;
  ApplyArmourModification(*agent);
  ApplySwordsmanModifications(*agent);
  ApplyArcheryModifications(*agent);
  ApplySpearModifications(*agent);
}

void HeroTraitStatsModifier::ApplyArmourModification(Agent& agent) const {
  if (const Ref<Armor> armor = agent.GetComponent<Armor>())
    ModifyFloatList(armor->armor, armorMultiplier);
}

void HeroTraitStatsModifier::ApplySwordsmanModifications(Agent& agent) const {
  const Ref<Swordsman> sword = agent.GetComponent<Swordsman>();
  if (!sword) return;
  // One factor for each list scales all of its levels alike: damage {2, 4} with a factor of 1.5
  // becomes {3, 6}.
  ModifyFloatList(sword->damageLevels, swordsmanAttackMultiplier.damage);
  ModifyFloatList(sword->knockbackLevels, swordsmanAttackMultiplier.knockback);
  ModifyFloatList(sword->stunLevels, swordsmanAttackMultiplier.stun);
}

// Abilities

void HeroTraitAbilityModifier::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  if (!squad.upgradeManager) return;
  // Empty entries and upgrades that are not active abilities are passed over. Charges go only to
  // abilities that count them, and the cooldown factor only to those that have a cooldown.
  for (const Ref<UpgradeComponent>& upgrade : *squad.upgradeManager) {
    const Ref<ActiveAbility> ability = upgrade ? upgrade.As<ActiveAbility>() : Ref<ActiveAbility>();
    if (!ability) continue;
    if (extraCharges != 0 && ability->hasLimitedCharges()) ability->AddCharges(extraCharges);
    if (cooldownMultiplier != 1 && ability->hasCooldown())
      ability->modifyCooldown(cooldownMultiplier);
  }
  const Ref<ReplenishAbility> rest = squad.upgradeManager->GetUpgrade<ReplenishAbility>();
  // A multiplier of 1 means no change here, as it does for the cooldown.
  if (replenishTimeMultiplier != 1 && rest) rest->replenishTime *= replenishTimeMultiplier;
  const Ref<EvacuateAbility> flight = squad.upgradeManager->GetUpgrade<EvacuateAbility>();
  // Shows the same tooltip as the trait that forbids flight.
  if (banEvac && flight) flight->BanAbility(std::string(HeroTraitNoFlee::kTooltip));
}

void HeroTraitStatsModifier::ApplyArcheryModifications(Agent& agent) const {
  const Ref<Archery> archery = agent.GetComponent<Archery>();
  if (!archery) return;
  const Archery::ArcherySettings& by = archerySettingsMultiplier;
  // Every entry is scaled, not just the one for the current level. A factor below 1 shortens the
  // cooldown and the hold and narrows the spread.
  for (Archery::ArcherySettings& settings : archery->_archerySettings) {
    settings.attackSettings = settings.attackSettings * by.attackSettings;
    settings.cooldown *= by.cooldown;
    settings.spread *= by.spread;
    settings.holdTime *= by.holdTime;
  }
}

void HeroTraitStatsModifier::ApplySpearModifications(Agent& agent) const {
  if (const Ref<Spear> spear = agent.GetComponent<Spear>()) {
    ModifyAttackList(spear->attackSettings, spearAttackMultiplier);
  }
}

// Cheaper upgrades

void HeroTraitCheaperUpgrades::OnAttachedToHero(HeroDefinition& hero, int) {
  // Assigned, not added up: if two such traits are attached, the later one's discount and type
  // replace the earlier one's.
  hero.discount = discount;
  hero.discountType = affectsType;
}

// Components on the hero's units

template <class T>
void HeroUpgradeAgentComponent<T>::OnAttachedToMonoHero(MonoHero& monoHero, int) {
  // Later templates receive the component through the event, and the current one through the
  // direct call below.
  monoHero.onMinionPrefabChanged.Add(this, [this](Ref<Agent> agent) { AddComponent(agent); });
  AddComponent(monoHero.minionPrefab());
}

template <class T>
void HeroUpgradeAgentComponent<T>::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  // The hero is already in play, so what he is given must be set up with him.
  const Ref<Agent> hero = squad.HeroAgent();
  // A squad without a commander's agent gets nothing.
  if (!hero) return;
  const Ref<T> component = hero->template GetOrAddComponent<T>();
  OnComponentAdded(*hero, *component);
}

template <class T>
Ref<T> HeroUpgradeAgentComponent<T>::AddComponent(Ref<Agent> agent) const {
  if (!agent) return {};
  Ref<T> component = agent->template GetComponent<T>();
  // An existing component is reused, so an agent never gets a second one from here.
  // `OnComponentAdded` still runs in both cases, so it must bear being called again for the same
  // component.
  if (!component) component = agent->sceneObject->template AddComponent<T>();
  OnComponentAdded(*agent, *component);
  return component;
}

void HeroTraitSturdyComponent::Setup() {
  const Ref<Agent> owner = agent();
  if (!owner) return;
  auto& responders = owner->attackResponders;
  // The search keeps a repeated `Setup` from listing the component twice, which would let its
  // multipliers count twice on one attack.
  if (std::ranges::find(responders, static_cast<IAttackResponder*>(this)) == responders.end()) {
    responders.push_back(this);
  }
}

// Changes the attack itself through the references its accessors return. A multiplier of 1 leaves
// a value as it is, and 0 removes it.
void HeroTraitSturdyComponent::ModifyAttack(Attack& attack) {
  attack.knockback() *= knockbackMultiplier;
  attack.stun() *= stunMultiplier;
  attack.launchImpulse() *= launchMultiplier;
}

void HeroTraitSturdy::OnAttachedToMonoHero(MonoHero& monoHero, int level) {
  // The base puts the component on the soldiers; the spear change below is a separate step with
  // its own subscription.
  HeroUpgradeAgentComponent<HeroTraitSturdyComponent>::OnAttachedToMonoHero(monoHero, level);
  monoHero.onMinionPrefabChanged.Add(this, [](Ref<Agent> agent) { ModifySpear(agent); });
  ModifySpear(monoHero.minionPrefab());
}

void HeroTraitSturdy::ModifySpear(Ref<Agent> agent) {
  const Ref<Spear> spear = agent ? agent->GetComponent<Spear>() : Ref<Spear>();
  if (!spear) return;
  // Only knockback grows, by a quarter: 4 becomes 5. Another call on the same agent would raise it
  // again, to 6.25.
  for (AttackSettings& settings : spear->attackSettings) settings.knockback *= 1.25f;
}

// The template's members are defined in this source file, so other files can link to them only for
// the types instantiated here. A new component type needs its own line.
template class HeroUpgradeAgentComponent<HeroTraitSturdyComponent>;

}  // namespace skerwind
