// The walk's stretch through the upgrade shop: a new campaign's first level is won, so that the
// heroes come back to the map with coins, and the shop is raised there. The walk reads each panel,
// buys what the purse covers, is refused what it does not, drags the strip to the next hero, and
// lowers the shop again before it leaves for the main menu.

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input_event.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/pause/pause_menu.h"
#include "game/menus/title/main_menu.h"
#include "game/menus/upgrades/selectable_info.h"
#include "game/menus/upgrades/slot_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/menus/upgrades/upgrades_proxy.h"
#include "game/uikit/animators/coin_graphic.h"
#include "lab/battle_player.h"
#include "lab/campaign_start.h"
#include "lab/menu_walk.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;
using Token = upgrades::UpgradeToken;

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

/// The hands on an element: the pointer's click, a finger's tap.
void Touch(MenuWalk& walk, const Ref<SceneObject>& element, float wait = 0.5f) {
  const Vec2 at = walk.PointOf(element);
  if (walk.options.device == "desktop") {
    walk.hands.Click(at);
  } else {
    walk.hands.Tap(at);
  }
  walk.Wait(wait);
}

/// On a pad: the shop's focus moved by directions until `target` is selected; elsewhere a touch.
void Choose(MenuWalk& walk, const Ref<SuperUpgradeMenu>& shop, const Ref<SelectableToken>& target) {
  if (!walk.options.pad) {
    Touch(walk, target->sceneObject);
    return;
  }
  for (int press = 0; shop->selected() != target; ++press) {
    if (press > 12) Fail("the pad never reached {}", target->sceneObject->Name());
    const Vec3 from = shop->selected()->transform->Position();
    const Vec3 to = target->transform->Position();
    const Vec2 d(to.x - from.x, to.y - from.y);
    const bool sideways = std::abs(d.x) > std::abs(d.y);
    walk.hands.Pad(sideways ? (d.x > 0 ? PadElement::Right : PadElement::Left)
                            : (d.y > 0 ? PadElement::Up : PadElement::Down));
    walk.Wait(0.2f);
  }
  walk.Wait(0.3f);
}

/// The raised shop, whatever it shows, is drawn in at most this many calls.
constexpr int kMostShopDrawCalls = 100;

/// A screen of the raised shop, which fails the walk when it takes more calls than that.
void ShopScreen(MenuWalk& walk, std::string_view name) {
  const int calls = walk.Screen(name);
  if (calls > kMostShopDrawCalls)
    Fail("the raised shop's screen {} took {} draw calls, more than {}", name, calls,
         kMostShopDrawCalls);
}

/// Presses what is chosen: a click or tap on it, or the pad's South.
void Submit(MenuWalk& walk, const Ref<SelectableToken>& token) {
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::South);
    walk.Wait(0.5f);
  } else {
    Touch(walk, token->sceneObject);
  }
}

}  // namespace

void ToTheMap(MenuWalk& walk, std::optional<int> seed) {
  BeginNewCampaign(walk, Difficulty::Normal, seed, true);
  walk.Until(
      "the campaign's first level",
      [] {
        const Ref<Stack> stack = Stack::Instance();
        return stack && IsOn(stack->stateLevel) && FindFirst<PauseMenu>(Inactive::Include);
      },
      240);
  walk.Wait(3);
  // The battle itself is the battle walks' to play.
  if (!DebugSettings::Run("Win Level")) Fail("the level cannot be won from here");
  walk.Until("the end screen's continue", [] { return static_cast<bool>(OfferedEndButton()); });
  walk.Wait(1);
  Touch(walk, OfferedEndButton()->sceneObject);
  walk.Until(
      "the map after its result",
      [] {
        const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
        return map && map->IsOpen() && !map->BlockingInput() &&
               IsOn(Stack::Instance()->stateCampaign);
      },
      60);
  walk.Wait(1);
}

void RaiseTheShop(MenuWalk& walk) {
  const Ref<SuperUpgradeMenu> shop = SuperUpgradeMenu::instance;
  if (!shop || shop->AvailablePortraits().empty()) Fail("the map has no strip of heroes");

  // The map's upgrades button on a pad; a portrait of the strip for the hands.
  if (walk.options.pad) {
    const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
    map->FocusOn(map->upgradesClickable->Navigable());
    walk.Wait(0.3f);
    walk.hands.Pad(PadElement::South);
  } else {
    Touch(walk, shop->AvailablePortraits()[0]->sceneObject);
  }
  walk.Until("the raised shop", [&] { return shop->IsRaised() && shop->RaiseAmount() > 0.99f; });
  walk.Wait(0.5f);
}

namespace {

void WalkShop(MenuWalk& walk) {
  ToTheMap(walk);
  const Ref<SuperUpgradeMenu> shop = SuperUpgradeMenu::instance;
  if (!shop || shop->AvailablePortraits().empty()) Fail("the map has no strip of heroes");
  walk.Screen("map-strip");
  RaiseTheShop(walk);
  ShopScreen(walk, "shop");
  // From a portrait the pad's left goes to the hero beside it, and only from the first hero on to
  // the slots: the pad walks there along the strip.
  if (walk.options.pad) {
    for (int press = 0; shop->selected() != Ref<SelectableToken>(shop->AvailablePortraits()[0]);
         ++press) {
      if (press > 8) Fail("the pad never reached the first hero of the strip");
      walk.hands.Pad(PadElement::Left);
      walk.Wait(0.8f);
    }
  }

  Choose(walk, shop, shop->ItemSlot());
  ShopScreen(walk, shop->SelectedInfo().As<EmptySlotInfo>() ? "shop-empty-slot" : "shop-slot");

  // The cheapest upgrade on offer is bought, and the dearest refused while the purse is short.
  std::vector<Ref<Token>> offers = shop->ActiveUpgradeTokens();
  std::erase_if(offers,
                [](const Ref<Token>& token) { return !token->IsVisible() || !token->coin; });
  if (offers.empty()) Fail("the shop offers nothing");
  std::ranges::sort(offers, {}, [](const Ref<Token>& token) { return token->coin->number(); });
  const int bank = shop->Proxy()->coinBank();
  const Ref<Token> cheapest = offers.front();
  Choose(walk, shop, cheapest);
  ShopScreen(walk, "shop-upgrade");
  if (cheapest->coin->number() <= bank) {
    Submit(walk, cheapest);
    walk.Wait(0.5f);
    if (shop->Proxy()->coinBank() >= bank) Fail("the purchase took no coins");
    ShopScreen(walk, "shop-bought");
  }
  offers = shop->ActiveUpgradeTokens();
  const auto dear = std::ranges::find_if(offers, [&](const Ref<Token>& token) {
    return token->IsVisible() && token->coin && token->coin->number() > shop->Proxy()->coinBank();
  });
  if (dear != offers.end()) {
    const int before = shop->Proxy()->coinBank();
    Choose(walk, shop, *dear);
    Submit(walk, *dear);
    if (shop->Proxy()->coinBank() != before) Fail("a refusal took coins");
    ShopScreen(walk, "shop-refused");
  }

  // To the next hero: the strip dragged by the hands, the pad's shoulder.
  const Ref<PortraitToken> first = shop->focusedPortrait();
  if (shop->AvailablePortraits().size() > 1 && first) {
    if (walk.options.pad) {
      walk.hands.Pad(PadElement::RightShoulder);
    } else {
      const Vec2 from = walk.PointOf(first->sceneObject);
      walk.hands.Drag(from, from + Vec2(-180, 0));
    }
    walk.Wait(1.5f);
    if (shop->focusedPortrait() == first) Fail("the strip did not move to the next hero");
    ShopScreen(walk, "shop-next-hero");
  }

  walk.Back();
  walk.Until("the lowered shop", [&] { return !shop->IsRaised() && !shop->IsOpen(); });
  walk.Wait(1);
  walk.Screen("map-strip-after");
  if (walk.options.pad) {
    walk.hands.Pad(PadElement::Start);
  } else {
    walk.hands.Key(KeyCode::Escape);
  }
  walk.Wait(0.6f);
  walk.Press("UI/CAMPAIGN/EXIT_MAIN");
  walk.Until("the main menu", MainMenuOnTop, 120);
  walk.Wait(0.5f);
}

// Last: the campaign it wins stays in the slots, and the stretches before it begin new ones.
const RegisterMenuStretch kShop({95, "upgrade shop", WalkShop});

}  // namespace
}  // namespace lab
