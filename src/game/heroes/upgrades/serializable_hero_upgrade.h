#pragma once

#include <string>

#include "engine/core/reflect.h"
#include "game/foundation/records/shared.h"

namespace skerwind {

class HeroUpgradeDefinition;

/// An upgrade owned at some level. Saves hold it by its asset's name.
class SerializableHeroUpgrade {
 public:
  REFLECT(SerializableHeroUpgrade);

  SerializableHeroUpgrade() = default;
  SerializableHeroUpgrade(Ref<HeroUpgradeDefinition> definition, int level)
      : definition(definition), level(level) {}

  /// A new record, or none for no definition.
  static Shared<SerializableHeroUpgrade> Of(Ref<HeroUpgradeDefinition> definition, int level = 0);
  /// None for no record.
  static Ref<HeroUpgradeDefinition> DefinitionOf(const Shared<SerializableHeroUpgrade>& upgrade) {
    return upgrade ? upgrade->definition : nullptr;
  }

  const std::string& NameTerm() const;
  const std::string& BaseDescriptionTerm() const;
  const std::string& DescriptionTerm() const;
  const std::string& PrepurchaseTerm() const;
  int Cost() const;
  bool HasNextLevel() const;
  /// 0 at the last level.
  int NextLevelCost() const;
  std::string ToString() const;

  std::string name;                       ///< As last saved or loaded.
  Ref<HeroUpgradeDefinition> definition;  ///< Empty when a save names one that is gone.
  int level = 0;

 private:
  void PreSave();
  void PostLoad();
};

}  // namespace skerwind
