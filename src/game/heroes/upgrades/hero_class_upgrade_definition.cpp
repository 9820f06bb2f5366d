#include "game/heroes/upgrades/hero_class_upgrade_definition.h"

#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"

namespace skerwind {

DECLARE(HeroClassUpgradeDefinition) { FIELDS(squadLevelTerms, minionAgentPrefab); }

const std::string& HeroClassUpgradeDefinition::GetSquadLevelTerm(int squadLevel) const {
  return squadLevelTerms[Clamp(squadLevel, 0, static_cast<int>(squadLevelTerms.size()) - 1)];
}

}  // namespace skerwind
