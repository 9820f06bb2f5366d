// The walk's stretch through the inventory of every upgrade found.

#include "engine/core/scene_object.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/inventory/info_panel.h"
#include "game/menus/inventory/inventory_upgrade_token.h"
#include "game/menus/inventory/meta_inventory_menu.h"
#include "game/menus/newgame/new_game_hero_selector.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/newgame/upgrade_carousel.h"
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
  // A found trait flies its banner in its token's colour.
  if (!walk.options.pad) {
    for (const Ref<inventory::UpgradeToken>& token : tokens) {
      if (token->upgradeDef()->TypeEnum() != HeroUpgradeTypeEnum::Trait ||
          !inventory::ReadInventory(token->upgradeDef()).known)
        continue;
      walk.Press(token->sceneObject);
      walk.Wait(0.8f);
      walk.Screen("inventory-trait");
      break;
    }
  }
  walk.Back();
}

/// A new campaign's card opens the inventory from its item's carousel. The walk equips another
/// starting item there, or takes the one shown off when there is no other, and the carousel
/// shows the choice. The pad's way into a carousel is walked with the new campaign.
void WalkInventoryChoice(MenuWalk& walk) {
  if (walk.options.pad) return;
  FindSomeUpgrades();
  walk.Press("UI/MAIN_MENU/PLAY");
  const Ref<NewGameOptionsPopup> popup = NewGameOptionsPopup::instance;
  walk.Until("the new-game panel", [&] { return popup && MenuWalk::TopMenu() == popup; });
  walk.Wait(0.6f);
  const Ref<UpgradeCarousel> carousel = popup->HeroSelectors().at(0)->itemCarousel;
  // It may open on its empty entry; the arrow steps to an item.
  for (int press = 0; !carousel->selectedUpgrade(); ++press) {
    if (press > 8) Fail("the first card's carousel offers no item");
    walk.Press(carousel->nextArrow->sceneObject);
  }
  walk.Press(carousel->sceneObject);
  walk.Until("the inventory to choose from", InventoryOnTop);
  walk.Wait(0.6f);
  walk.Screen("inventory-choose");
  const Ref<MetaInventoryMenu> menu = MetaInventoryMenu::instance;
  const Ref<inventory::UpgradeToken> held = menu->OriginalToken();
  if (!held) Fail("the inventory does not know the carousel's item");
  Ref<inventory::UpgradeToken> other;
  for (const Ref<inventory::UpgradeToken>& token : menu->Tokens())
    if (token != held && token->group() == held->group() && token->isStarting()) other = token;
  if (other) {
    walk.Press(other->sceneObject);
    walk.Wait(0.5f);
    walk.Screen("inventory-choose-other");
  }
  walk.Press(menu->ButtonClickable()->sceneObject);
  walk.Until("the panel again", [&] { return MenuWalk::TopMenu() == popup; });
  const auto shown = carousel->selectedUpgrade();
  if (other && shown != other->upgradeDef())
    Fail("the carousel shows {} rather than the item equipped", shown ? shown->Name() : "none");
  walk.Wait(0.5f);
  walk.Screen("new-game-equipped");
  walk.Back();
}

const RegisterMenuStretch kInventory({85, "inventory", WalkInventory});
const RegisterMenuStretch kInventoryChoice({86, "inventory choice", WalkInventoryChoice});

}  // namespace
}  // namespace lab
