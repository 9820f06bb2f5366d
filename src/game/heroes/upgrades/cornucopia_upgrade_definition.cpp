/*
 * Each purchase raises the hero's stored per-turn use limit by one, whatever the level.
 */
#include "game/heroes/upgrades/cornucopia_upgrade_definition.h"

#include "game/heroes/hero_definition.h"

namespace skerwind {

DECLARE(CornucopiaUpgradeDefinition) {}

void CornucopiaUpgradeDefinition::OnPurchased(HeroDefinition& hero, int level) {
  ++hero.maxUsesPerTurn;
}

}  // namespace skerwind
