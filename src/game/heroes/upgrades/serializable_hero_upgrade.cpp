/*
 * Ties an owned upgrade's saved name and level to its live definition. PreSave refreshes the name
 * from the definition before writing, and PostLoad looks the definition up again by that name and
 * checks the level against it. The text and cost getters read straight through the definition, so
 * they need one to be present.
 */
#include "game/heroes/upgrades/serializable_hero_upgrade.h"

#include "engine/core/log.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"

namespace skerwind {

DECLARE(SerializableHeroUpgrade) {
  declare.StoredAs("Vavuvo.DarovAzizudu.SerializableHeroUpgrade");
  FIELDS(name, level);
  declare.BeforeSave(&Self::PreSave);
  declare.AfterRestore(&Self::PostLoad);
}

Shared<SerializableHeroUpgrade> SerializableHeroUpgrade::Of(Ref<HeroUpgradeDefinition> definition,
                                                            int level) {
  return definition ? std::make_shared<SerializableHeroUpgrade>(definition, level) : nullptr;
}

const std::string& SerializableHeroUpgrade::NameTerm() const { return definition->nameTerm; }

const std::string& SerializableHeroUpgrade::BaseDescriptionTerm() const {
  return definition->DescriptionTerm();
}

const std::string& SerializableHeroUpgrade::DescriptionTerm() const {
  return definition->GetLevelDescription(level);
}

const std::string& SerializableHeroUpgrade::PrepurchaseTerm() const {
  return definition->levels.at(level).prepurchaseDescription;
}

int SerializableHeroUpgrade::Cost() const { return definition->GetLevelCost(level); }

// Levels count from 0: with two levels, level 0 has a next one and level 1 does not.
bool SerializableHeroUpgrade::HasNextLevel() const { return level + 1 < definition->NumLevels(); }

int SerializableHeroUpgrade::NextLevelCost() const {
  return HasNextLevel() ? definition->GetLevelCost(level + 1) : 0;
}

std::string SerializableHeroUpgrade::ToString() const {
  return fmt::format("{} [{}]", definition->DbgName(), level);
}

void SerializableHeroUpgrade::PreSave() {
  // One whose asset is gone keeps its stored name, or the campaign could never be saved again.
  if (definition) name = definition->Name();
}

void SerializableHeroUpgrade::PostLoad() {
  // A name that finds nothing leaves the definition empty and skips the level check, as there is
  // no table to check against.
  definition = ResourceList<HeroUpgradeDefinition>::Get(name);
  // Levels index the definition's table and count ranks and draws, so a damaged one must not
  // reach play.
  if (definition && (level < 0 || level >= definition->NumLevels())) {
    // With two levels, 0 and 1 pass, while -1 and 2 end up here.
    Fail("upgrade '{}' is stored at level {} of {}", name, level, definition->NumLevels());
  }
}

}  // namespace skerwind
