#pragma once

#include <string>

#include "engine/core/asset.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// A hero has one slot for each kind but `Consumable`.
enum class HeroUpgradeTypeEnum { Item, Class, Skill, Consumable, Trait };
ENUM_STORED_AS(HeroUpgradeTypeEnum, "Vavuvo.DarovAzizudu.HeroUpgradeTypeEnum");

/// What all upgrades of one kind share. A hero cannot own two that have the same one.
class HeroUpgradeType : public Asset {
 public:
  REFLECT(HeroUpgradeType, Asset);

  HeroUpgradeTypeEnum typeEnum = HeroUpgradeTypeEnum::Item;
  std::string nameTerm;
  std::string descriptionTerm;
  std::string unknownNameTerm;  ///< For an upgrade that the player has not yet found.
  std::string unknownDescriptionTerm;
  std::string startItemLockedTerm;
  std::string startItemUnlockedTerm;
  bool canBeStartItem = false;
  Ref<Sprite> mask;
  Ref<Sprite> unknownIcon;
};

}  // namespace skerwind
