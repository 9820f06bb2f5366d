/*
 * Adds soldiers to a squad's limit and ranks to the hero's look, by level for the upgrade and by a
 * fixed step for the trait.
 */
#include "game/heroes/upgrades/squad_size_upgrade.h"

#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/squads/player/english_squad.h"

namespace skerwind {

DECLARE(SquadSizeUpgrade) { FIELDS(sizeAtLevel); }

DECLARE(HeroTraitExtraUnit) {}

void SquadSizeUpgrade::OnAttachedToMonoHero(MonoHero& monoHero, int level) {
  HeroUpgradeDefinition::OnAttachedToMonoHero(monoHero, level);
  monoHero.UpdateRankCount();
}

void SquadSizeUpgrade::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  // Added rather than assigned, so that it sums with the extra-unit trait: the default table gives
  // 12 - 9 = 3 at level 0 and 7 at level 1.
  squad.maxCount += ExtraSoldiers(level);
}

void SquadSizeUpgrade::ModifyRank(int& rankCount, const SerializableHeroUpgrade& upgrade) {
  // Level 0 adds 2 ranks and level 1 adds 4.
  rankCount += ExtraRanks(upgrade.level);
}

void HeroTraitExtraUnit::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  squad.maxCount += kExtraSoldiers;
}

void HeroTraitExtraUnit::ModifyRank(int& rankCount, const SerializableHeroUpgrade&) {
  rankCount += kExtraRanks;
}

}  // namespace skerwind
