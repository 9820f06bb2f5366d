#pragma once

#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {

/// Brings a recruited hero back from the dead, and serves no one else.
class GrailUpgradeDefinition : public HeroUpgradeDefinition {
 public:
  REFLECT(GrailUpgradeDefinition, HeroUpgradeDefinition);

  /// At any level.
  bool AvailableFor(const HeroDefinition& hero, int atLevel) const override;
  void OnPurchased(HeroDefinition& hero, int level) override;
};

}  // namespace skerwind
