// The walk's stretch through the inventory of every upgrade found.

#include "engine/core/scene_object.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/inventory/info_panel.h"
#include "game/menus/inventory/inventory_upgrade_token.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/profile/profile_debug.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/menu_walk.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

bool InventoryOnTop() {
  const Ref<MetaInventoryMenu> menu = MetaInventoryMenu::instance;
  return menu && MenuWalk::TopMenu() == menu && menu->IsFocussed();
}

/// What a player has found after a few campaigns: every other upgrade, at one of its levels,
/// half of those free to start a campaign with.
void FindSomeUpgrades() {
  const std::vector<Ref<HeroUpgradeDefinition>>& all =
      ResourceList<HeroUpgradeDefinition>::GetList();
  for (size_t i = 0; i < all.size(); i += 2) {
    const Ref<HeroUpgradeDefinition>& upgrade = all[i];
    ProfileDebug::MetaInventoryAdd(upgrade, static_cast<int>(i / 2) % upgrade->NumLevels(),
                                   upgrade->CanBeStartingItem() && i % 4 == 0);
  }
}

/// From the main menu's row: the walk looks at the first token, then at one further on, whose
/// panel slides in over the first one's, and goes back.
void WalkInventory(MenuWalk& walk) {
  FindSomeUpgrades();
  walk.Press("META_INVENTORY/TITLE");
  walk.Until("the inventory", InventoryOnTop);
  walk.Wait(0.6f);
  walk.Screen("inventory");
  const Ref<MetaInventoryMenu> menu = MetaInventoryMenu::instance;
  const std::vector<Ref<inventory::UpgradeToken>>& tokens = menu->Tokens();
  if (tokens.size() < 2) Fail("the inventory shows {} tokens", tokens.size());
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::Right);
    walk.hands.Pad(PadElement::Right);
    walk.hands.Pad(PadElement::Down);
  } else {
    // A found one further on, so that its panel has something to tell.
    Ref<inventory::UpgradeToken> further = tokens.at(1);
    for (size_t i = tokens.size() - 1; i > 2; --i)
      if (inventory::ReadInventory(tokens[i]->upgradeDef()).known && i < tokens.size() / 2)
        further = tokens[i];
    const Vec2 at = walk.PointOf(further->sceneObject);
    if (walk.options.device == "desktop") {
      walk.hands.Click(at);
    } else {
      walk.hands.Tap(at);
    }
  }
  walk.Until("another token's panel", [&] {
    return menu->CurrentInfoPanel() && menu->CurrentInfoPanel()->Token() != tokens.front();
  });
  walk.Wait(0.8f);
  walk.Screen("inventory-token");
  walk.Back();
}

const RegisterMenuStretch kInventory({85, "inventory", WalkInventory});

}  // namespace
}  // namespace lab
