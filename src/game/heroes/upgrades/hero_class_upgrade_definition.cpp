/*
 * Ties a hero's class to his soldiers: attaching to the look hands over the soldier template and a
 * level, and applying to a squad sets the same level there.
 */
#include "game/heroes/upgrades/hero_class_upgrade_definition.h"

#include "game/heroes/look/mono_hero.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"

#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"

namespace skerwind {

DECLARE(HeroClassUpgradeDefinition) { FIELDS(squadLevelTerms, minionAgentPrefab); }

const std::string& HeroClassUpgradeDefinition::GetSquadLevelTerm(int squadLevel) const {
  // With four terms, squad level -1 reads term 0 and level 7 reads term 3.
  return squadLevelTerms[Clamp(squadLevel, 0, static_cast<int>(squadLevelTerms.size()) - 1)];
}

void HeroClassUpgradeDefinition::OnAttachedToMonoHero(MonoHero& monoHero, int level) {
  HeroUpgradeDefinition::OnAttachedToMonoHero(monoHero, level);
  // The level's drawing bakes the new soldier and redraws the portrait, once for both changes.
  monoHero.SetMinionPrefab(
      minionAgentPrefab ? minionAgentPrefab->GetComponent<Agent>() : Ref<Agent>(), false);
  monoHero.UpdateLevel(level + 1);
}

void HeroClassUpgradeDefinition::OnAppliedToSquad(EnglishSquad& squad, int level) {
  HeroUpgradeDefinition::OnAppliedToSquad(squad, level);
  // Same offset as for the look: upgrade level 0 gives squad level 1.
  squad.level = level + 1;
}

}  // namespace skerwind
