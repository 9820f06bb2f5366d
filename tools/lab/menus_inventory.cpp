// The walk's stretch through the inventory of every upgrade found.

#include <cmath>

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

/// The most presses of the pad that reaching one token may take.
constexpr int kLongestPadWalk = 24;

bool InventoryOnTop() {
  const Ref<MetaInventoryMenu> menu = MetaInventoryMenu::instance;
  return menu && MenuWalk::TopMenu() == menu && menu->IsFocussed();
}

/// What a player has found after a few campaigns: every other upgrade, at one of its levels,
/// half of those free to start a campaign with, and two starting items, so that a card has one
/// to change to.
void FindSomeUpgrades() {
  const std::vector<Ref<HeroUpgradeDefinition>>& all =
      ResourceList<HeroUpgradeDefinition>::GetList();
  int startingItems = 0;
  for (size_t i = 0; i < all.size(); i += 2) {
    const Ref<HeroUpgradeDefinition>& upgrade = all[i];
    const bool item = upgrade->TypeEnum() == HeroUpgradeTypeEnum::Item;
    const bool starting =
        upgrade->CanBeStartingItem() && (i % 4 == 0 || (item && startingItems < 2));
    if (starting && item) ++startingItems;
    ProfileDebug::MetaInventoryAdd(upgrade, static_cast<int>(i / 2) % upgrade->NumLevels(),
                                   starting);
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

/// The pad's focus moved by directions, a press at a time, until `target` has it.
void FocusByPad(MenuWalk& walk, const Ref<IUINavigable>& target) {
  for (int press = 0; press < kLongestPadWalk; ++press) {
    const Ref<UIMenu> menu = MenuWalk::TopMenu();
    const Ref<IUINavigable> focused = menu ? menu->GetCurrentNavigable() : nullptr;
    if (focused == target) return;
    const Vec3 to = target->GetTransform()->Position();
    const Vec3 from = focused ? focused->GetTransform()->Position() : to;
    const Vec2 d(to.x - from.x, to.y - from.y);
    walk.hands.Pad(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? PadElement::Right : PadElement::Left)
                   : d.y > 0                     ? PadElement::Up
                                                 : PadElement::Down);
    walk.Wait(0.1f);
  }
  Fail("the pad's focus never reached {}", target->GetTransform()->sceneObject->Name());
}

/// Into the first card with its tab, down to its item's carousel, and on to an item; then the
/// pad's Submit on the carousel opens the inventory on it.
void OpenTheInventoryByPad(MenuWalk& walk, const Ref<NewGameHeroSelector>& card) {
  walk.hands.Pad(PadElement::LeftShoulder);
  walk.Until("the first card", [&] { return MenuWalk::TopMenu() == card; });
  walk.Wait(0.6f);
  const Ref<UpgradeCarousel> carousel = card->itemCarousel;
  FocusByPad(walk, carousel->GetComponent<IUINavigable>());
  // The carousel takes left and right itself.
  for (int press = 0; !carousel->selectedUpgrade(); ++press) {
    if (press > 8) Fail("the first card's carousel offers no item");
    walk.hands.Pad(PadElement::Right);
    walk.Wait(0.4f);
  }
  walk.Wait(0.4f);
  walk.Screen("new-game-card-item");
  walk.hands.Pad(PadElement::South);
}

/// A new campaign's card opens the inventory from its item's carousel, by a click or by the pad.
/// The walk equips another starting item there, or takes the one shown off when there is no
/// other, and the carousel shows the choice.
void WalkInventoryChoice(MenuWalk& walk) {
  FindSomeUpgrades();
  walk.Press("UI/MAIN_MENU/PLAY");
  const Ref<NewGameOptionsPopup> popup = NewGameOptionsPopup::instance;
  walk.Until("the new-game panel", [&] { return popup && MenuWalk::TopMenu() == popup; });
  walk.Wait(0.6f);
  const Ref<NewGameHeroSelector> card = popup->HeroSelectors().at(0);
  const Ref<UpgradeCarousel> carousel = card->itemCarousel;
  if (walk.options.pad) {
    OpenTheInventoryByPad(walk, card);
  } else {
    // It may open on its empty entry; the arrow steps to an item.
    for (int press = 0; !carousel->selectedUpgrade(); ++press) {
      if (press > 8) Fail("the first card's carousel offers no item");
      walk.Press(carousel->nextArrow->sceneObject);
    }
    walk.Press(carousel->sceneObject);
  }
  walk.Until("the inventory to choose from", InventoryOnTop);
  walk.Wait(0.6f);
  walk.Screen("inventory-choose");
  const Ref<MetaInventoryMenu> menu = MetaInventoryMenu::instance;
  const Ref<inventory::UpgradeToken> held = menu->OriginalToken();
  if (!held) Fail("the inventory does not know the carousel's item");
  Ref<inventory::UpgradeToken> other;
  for (const Ref<inventory::UpgradeToken>& token : menu->Tokens())
    if (token != held && token->group() == held->group() && token->isStarting()) other = token;
  if (walk.options.pad) {
    // A press on a token equips it at once, on the button's terms.
    const Ref<inventory::UpgradeToken> chosen = other ? other : held;
    FocusByPad(walk, chosen->clickable()->Navigable());
    walk.Wait(0.5f);
    walk.Screen("inventory-choose-other");
    walk.hands.Pad(PadElement::South);
  } else {
    if (other) {
      walk.Press(other->sceneObject);
      walk.Wait(0.5f);
      walk.Screen("inventory-choose-other");
    }
    walk.Press(menu->ButtonClickable()->sceneObject);
  }
  // The pad comes back to the card that it opened the inventory from.
  walk.Until("the panel again",
             [&] { return MenuWalk::TopMenu() == popup || MenuWalk::TopMenu() == card; });
  const auto shown = carousel->selectedUpgrade();
  if (other && shown != other->upgradeDef())
    Fail("the carousel shows {} rather than the item equipped", shown ? shown->Name() : "none");
  if (!other && shown) Fail("the carousel still shows {} after it was taken off", shown->Name());
  walk.Wait(0.5f);
  walk.Screen("new-game-equipped");
  // From the card, back first leaves it for the panel.
  for (int press = 0; !MainMenuOnTop(); ++press) {
    if (press > 2) Fail("back does not lead from the new-game panel to the main menu");
    walk.Back();
  }
}

const RegisterMenuStretch kInventory({85, "inventory", WalkInventory});
const RegisterMenuStretch kInventoryChoice({86, "inventory choice", WalkInventoryChoice});

}  // namespace
}  // namespace lab
