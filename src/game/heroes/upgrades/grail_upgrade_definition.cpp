#include "game/heroes/upgrades/grail_upgrade_definition.h"

#include "game/heroes/hero_definition.h"

namespace skerwind {

DECLARE(GrailUpgradeDefinition) {}

bool GrailUpgradeDefinition::AvailableFor(const HeroDefinition& hero, int) const {
  return hero.recruited && !hero.Alive();
}

void GrailUpgradeDefinition::OnPurchased(HeroDefinition& hero, int level) {
  HeroUpgradeDefinition::OnPurchased(hero, level);
  hero.SetAlive(true);
  hero.deathLevelId = -1;
}

}  // namespace skerwind
