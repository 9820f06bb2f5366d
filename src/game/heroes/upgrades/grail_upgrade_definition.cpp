#include "game/heroes/upgrades/grail_upgrade_definition.h"

#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"

namespace skerwind {

DECLARE(GrailUpgradeDefinition) {}

bool GrailUpgradeDefinition::AvailableFor(const HeroDefinition& hero, int) const {
  return hero.recruited && !hero.Alive();
}

void GrailUpgradeDefinition::OnPurchased(HeroDefinition& hero, int level) {
  HeroUpgradeDefinition::OnPurchased(hero, level);
  hero.SetAlive(true);
  hero.deathLevelId = -1;
  // The portrait leaves its memorial at once. A hero outside a loaded campaign has no look.
  if (hero.monoHero) hero.monoHero->UpdateAliveSprite(true, true).Finish();
}

}  // namespace skerwind
