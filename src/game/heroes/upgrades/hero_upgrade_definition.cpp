/*
 * Decides when a hero may take an upgrade, how upgrades sort, and what the base class gives a
 * squad. The definition is a shared asset and does not record who owns it: the owned level and the
 * list of owned upgrades are read from the hero each time. Subclasses add their effects through
 * the hooks, and call the base OnAppliedToSquad when the ability prefab should join the squad as
 * well.
 */
#include "game/heroes/upgrades/hero_upgrade_definition.h"

#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"

#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/sprite.h"
#include "engine/text/localization.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/heroes/hero_definition.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Upgrade/Ability"}};
}  // namespace

namespace skerwind {

const SoundEventReference HeroUpgradeDefinition::defaultPurchaseAudioId{"UI/Upgrade/Ability"};

DECLARE(HeroUpgradeDefinition) {
  FIELDS(upgradeType, infoSprite, unlockValue, nameTerm, shortDescription, affectsPortrait, levels,
         uiPurchaseAudioId, prerequisite, AbilityPrefab);
}

HeroUpgradeDefinition::HeroUpgradeDefinition() : levels(1) {}

std::string HeroUpgradeDefinition::DbgName() const { return Localization::Translate(nameTerm); }

const SoundEventReference& HeroUpgradeDefinition::UiPurchaseAudioId() const {
  return uiPurchaseAudioId.Name().empty() ? defaultPurchaseAudioId : uiPurchaseAudioId;
}

Ref<Sprite> HeroUpgradeDefinition::GetSprite() const { return infoSprite; }

const std::string& HeroUpgradeDefinition::GetLevelDiplayNumber(int level) {
  return IntStringCache::GetClean(level + 1);
}

bool HeroUpgradeDefinition::AvailableFor(const HeroDefinition& hero, int atLevel) const {
  // Levels count from 0 and cannot be skipped: with two levels, a hero at level 0 can take level 1
  // but not 0 again, and level 2 fails the first test.
  return atLevel < NumLevels() && atLevel == hero.GetUpgradeLevel(*this) + 1 && AvailableFor(hero);
}

bool HeroUpgradeDefinition::AvailableFor(const HeroDefinition& hero) const {
  if (!hero.Alive() || (prerequisite && !hero.Has(*prerequisite))) return false;
  return std::ranges::none_of(hero.Upgrades(), [&](const auto& owned) {
    // This definition is left out, so that owning it does not block its own next level.
    return owned->definition != this && owned->definition->upgradeType == upgradeType;
  });
}

HeroUpgradeDefintionWithLevel::HeroUpgradeDefintionWithLevel(const SerializableHeroUpgrade& upgrade)
    : def(upgrade.definition), level(upgrade.level) {}

std::weak_ordering HeroUpgradeDefintionWithLevel::operator<=>(
    const HeroUpgradeDefintionWithLevel& other) const {
  if (Cost() != other.Cost()) return Cost() <=> other.Cost();
  // The name settles equal costs, so that different upgrades of one price keep a steady order.
  return def->UniqueId() <=> other.def->UniqueId();
}

void HeroUpgradeDefinition::OnAppliedToSquad(EnglishSquad& squad, int level) {
  if (AbilityPrefab && squad.upgradeManager) squad.upgradeManager->AddUpgrade(AbilityPrefab, level);
}

}  // namespace skerwind
