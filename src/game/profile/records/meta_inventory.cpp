/*
 * Records the upgrades a player has found and derives from them the lists of starting items and
 * traits. Only `upgrades` is stored; the two lists are rebuilt after each restore and extended by
 * Add. Each definition has one entry as long as additions go through Add, which looks for an
 * existing one first.
 */
#include "game/profile/records/meta_inventory.h"

#include "engine/core/compose.h"

namespace skerwind {

DECLARE(MetaInventory::UpgradeEntry) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.MetaInventory+UpgradeEntry");
  FIELDS(upgrade, isStarting, isNew);
}

std::string MetaInventory::UpgradeEntry::ToString() const {
  return Compose("{0} [level {1}], isStarting = {2}, isNew = {3}", upgrade->definition->UniqueId(),
                 Level(), isStarting, isNew);
}

DECLARE(MetaInventory) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.MetaInventory");
  FIELDS(upgrades);
  declare.AfterRestore(&Self::PostLoad);
}

void MetaInventory::Add(Ref<HeroUpgradeDefinition> definition, int level, bool isStarting) {
  if (const Shared<UpgradeEntry> entry = Get(definition)) {
    // Compares with the old level and flag, so it must precede the two updates below. An entry at
    // level 1 that is found at level 2 becomes new again; found once more at level 1, it keeps its
    // mark and its level.
    entry->isNew |= level > entry->Level() || (isStarting && !entry->isStarting);
    entry->upgrade->level = std::max(entry->Level(), level);
    entry->isStarting |= isStarting;
  } else {
    // isNew is left at its default, so a first find is marked as new.
    const UpgradeEntry found{SerializableHeroUpgrade::Of(*definition, level), isStarting};
    upgrades.push_back(std::make_shared<UpgradeEntry>(found));
  }
  if (isStarting) AddToStarting(definition);
}

Shared<MetaInventory::UpgradeEntry> MetaInventory::Get(
    Ref<HeroUpgradeDefinition> definition) const {
  for (const Shared<UpgradeEntry>& entry : upgrades) {
    if (entry->upgrade->definition == definition) return entry;
  }
  return nullptr;
}

bool MetaInventory::IsStartingItem(Ref<HeroUpgradeDefinition> definition) const {
  const Shared<UpgradeEntry> entry = Get(definition);
  return entry && entry->isStarting;
}

void MetaInventory::SetNew(Ref<HeroUpgradeDefinition> definition, bool isNew) {
  if (const Shared<UpgradeEntry> entry = Get(definition)) entry->isNew = isNew;
}

void MetaInventory::UnmarkAllAsNew() {
  for (const Shared<UpgradeEntry>& entry : upgrades) entry->isNew = false;
}

void MetaInventory::InitStartingUpgrades() {
  startingItems.clear();
  startingTraits.clear();
  for (const Shared<UpgradeEntry>& entry : upgrades) {
    if (entry->isStarting) AddToStarting(entry->upgrade->definition);
  }
}

void MetaInventory::AddToStarting(Ref<HeroUpgradeDefinition> definition) {
  using enum HeroUpgradeTypeEnum;
  const HeroUpgradeTypeEnum type = definition->TypeEnum();
  if (type != Item && type != Consumable && type != Trait) {
    return Log::Error("HeroUpgrade '{}' cannot be a starting item", definition->ToString());
  }
  auto& list = type == Trait ? startingTraits : startingItems;
  // Add comes here again for an upgrade that is already listed, so repeats are filtered out.
  if (std::ranges::count(list, definition) == 0) list.push_back(definition);
}

void MetaInventory::PostLoad() {
  // One upgrade that the game no longer has must not cost the player all the rest.
  std::erase_if(upgrades, [](const Shared<UpgradeEntry>& entry) {
    if (SerializableHeroUpgrade::DefinitionOf(entry->upgrade)) return false;
    Log::Warning("Dropping the unknown upgrade '{}' from the inventory",
                 entry->upgrade ? entry->upgrade->name : "");
    return true;
  });
  // Has to follow the clean-up, since it reads the definition of each starting entry that is left.
  InitStartingUpgrades();
}

}  // namespace skerwind
