#include "game/menus/inventory/meta_inventory_menu.h"

#include "engine/core/reflect.h"

namespace skerwind {

DECLARE(MetaInventoryMenu) {}

void MetaInventoryMenu::OpenMenuStatic(Ref<HeroUpgradeDefinition> upgradeDef,
                                       EquipCallback closeCallback) {
  if (instance) instance->OpenMenu(upgradeDef, std::move(closeCallback));
}

void MetaInventoryMenu::OpenMenu(Ref<HeroUpgradeDefinition> equippedUpgrade,
                                 EquipCallback callback) {
  equipCallback = std::move(callback);
  UIMenu::OpenMenu();
}

void MetaInventoryMenu::CloseMenu() {
  equipCallback = {};
  UIMenu::CloseMenu();
}

}  // namespace skerwind
