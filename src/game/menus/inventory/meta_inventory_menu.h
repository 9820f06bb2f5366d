#pragma once

#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"

namespace skerwind {

class HeroUpgradeDefinition;

/// The permanent inventory: every upgrade the player has found, by kind. A screen that offers a
/// choice of upgrades opens it on its current one, and hears back what the player equipped.
class MetaInventoryMenu : public UIMenu {
 public:
  REFLECT(MetaInventoryMenu, UIMenu);

  using EquipCallback = Action<Ref<HeroUpgradeDefinition>>;

  /// Opens the one inventory on `upgradeDef`; does nothing while the scene has none.
  static void OpenMenuStatic(Ref<HeroUpgradeDefinition> upgradeDef, EquipCallback closeCallback);

  /// Browsing, with nothing to equip.
  void OpenMenu() override { OpenMenu(nullptr, {}); }
  void OpenMenu(Ref<HeroUpgradeDefinition> equippedUpgrade, EquipCallback equipCallback);
  void CloseMenu() override;

  void OnCreate() override { instance = this; }

  static inline Ref<MetaInventoryMenu> instance;

 private:
  EquipCallback equipCallback;
};

}  // namespace skerwind
