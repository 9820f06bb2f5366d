/*
 * Registers with reflection what one kind of upgrade shares: its texts, icons and starting-item
 * flag.
 */
#include "game/heroes/upgrades/hero_upgrade_type.h"

#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(HeroUpgradeType) {
  FIELDS(typeEnum, nameTerm, descriptionTerm, unknownNameTerm, unknownDescriptionTerm,
         startItemLockedTerm, startItemUnlockedTerm, canBeStartItem, mask, unknownIcon);
}

}  // namespace skerwind
