#pragma once

#include <string>
#include <vector>

#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"

namespace skerwind {

/// Every upgrade that the player has ever found, in any campaign.
class MetaInventory {
 public:
  REFLECT(MetaInventory);

  struct UpgradeEntry {
    REFLECT(UpgradeEntry);

    /// The highest that was seen.
    int Level() const { return upgrade->level; }
    std::string ToString() const;

    Shared<SerializableHeroUpgrade> upgrade;
    bool isStarting = false;  ///< A new campaign's heroes may start with it.
    bool isNew = true;        ///< Until the player has looked at it.
  };

  /// Levels only rise, and a starting upgrade stays one. Either change marks the entry as new.
  void Add(Ref<HeroUpgradeDefinition> definition, int level, bool isStarting);
  /// None when it was never found.
  Shared<UpgradeEntry> Get(Ref<HeroUpgradeDefinition> definition) const;
  bool IsStartingItem(Ref<HeroUpgradeDefinition> definition) const;
  void SetNew(Ref<HeroUpgradeDefinition> definition, bool isNew);
  void UnmarkAllAsNew();

  std::vector<Shared<UpgradeEntry>> upgrades;             ///< In the order of finding.
  std::vector<Ref<HeroUpgradeDefinition>> startingItems;  ///< Consumables too.
  std::vector<Ref<HeroUpgradeDefinition>> startingTraits;

 private:
  void InitStartingUpgrades();
  void AddToStarting(Ref<HeroUpgradeDefinition> definition);
  void PostLoad();
};

}  // namespace skerwind
