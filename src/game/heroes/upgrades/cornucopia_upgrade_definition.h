#pragma once

#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {

/// Each one lets the hero be deployed once more in every turn, for good.
class CornucopiaUpgradeDefinition : public HeroUpgradeDefinition {
 public:
  REFLECT(CornucopiaUpgradeDefinition, HeroUpgradeDefinition);

  void OnPurchased(HeroDefinition& hero, int level) override;
};

}  // namespace skerwind
