// The gallery's upgrade shop, bound to a campaign of its own: three heroes, a war chest of two
// items and a purse of coins. It is shown lowered, then raised by a click on a portrait, and played
// as a player would: a panel for each kind of selection, a purchase, a refusal for lack of coins,
// and a drag of the strip to the next hero.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/menus/upgrades/selectable_info.h"
#include "game/menus/upgrades/slot_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/menus/upgrades/upgrades_proxy.h"
#include "game/uikit/animators/coin_graphic.h"
#include "lab/hero_looks.h"
#include "lab/json_line.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// The shop's owner on this page.
class PageCampaign : public IUpgradesProxy {
 public:
  // Hands out the list itself, not a copy, so a change made through the reference lands in the
  // campaign; inventory() does the same.
  std::vector<Shared<HeroDefinition>>& heroes() override { return heroList; }
  int coinBank() const override { return bank; }
  void coinBank(int value) override { bank = value; }
  std::vector<Shared<SerializableHeroUpgrade>>& inventory() override { return items; }
  GameOverReason gameOverReason() const override { return GameOverReason::None; }
  // Matches by the definition's address, not by name, and erases the first match: of two entries
  // with one definition, the second stays. With no match the list is left as it was.
  void RemoveFromInventory(const HeroUpgradeDefinition& definition) override {
    const auto first = std::ranges::find_if(
        items, [&](const auto& entry) { return entry->definition.Get() == &definition; });
    if (first != items.end()) items.erase(first);
  }
  void OnMenuOpened() override {}
  void OnMenuClosed() override {}
  // PlayShop reads this count twice: it must be 1 after the purchase and still 1 after the
  // refusal.
  void OnUpgradePurchased() override { ++purchases; }
  Ref<Transform> campaignCoinTransform() const override { return coinSpot; }

  std::vector<Shared<HeroDefinition>> heroList;
  std::vector<Shared<SerializableHeroUpgrade>> items;
  int bank = 12;
  int purchases = 0;
  Ref<Transform> coinSpot;
};

// Outlives the calls that use it, because the menu is handed the campaign's address and PlayShop
// picks up what BuildShop made.
struct ShopPage {
  PageCampaign campaign;
  Ref<SuperUpgradeMenu> menu;
};

ShopPage& Shop() {
  static ShopPage page;
  return page;
}

// Prints a line whether the check holds or not and adds an error when it fails. It does not stop
// the run, so a caller that cannot go on must return by itself.
void Check(const GalleryPage& page, std::string_view name, bool ok) {
  JsonLine().Add("piece", page.Piece()).Add("check", name).Add("ok", ok).Print();
  if (!ok) Log::Error("the {} page: {} does not hold", page.Piece(), name);
}

Ref<HeroUpgradeDefinition> Named(std::string_view name) {
  return ResourceList<HeroUpgradeDefinition>::Get(name);
}

void BuildShop(GalleryPage& page) {
  ShopPage& shop = Shop();
  // Assigning a fresh campaign empties both lists and puts back 12 coins and no purchases, while
  // the object keeps its address.
  shop.campaign = {};
  // The heroes of a new campaign, with their looks, at three stages of their turn.
  for (const Ref<MonoHero>& look : ComposeHeroLooks(7, 3)) {
    const Shared<HeroDefinition> hero = look->HeroDef();
    hero->monoHero = look;
    hero->recruited = true;
    hero->maxUsesPerTurn = 2;
    // Read before the push below, so the three heroes get 0, 1 and 2 uses out of 2: untouched,
    // half spent and spent.
    hero->timesUsedThisTurn = static_cast<uint8_t>(shop.campaign.heroList.size());
    shop.campaign.heroList.push_back(hero);
  }
  // An item whose definition is not found is left out, and the page is still built.
  for (const char* item : {"Hero_Upgrade_Bomb", "Hero_Upgrade_Mine"})
    if (const Ref<HeroUpgradeDefinition> def = Named(item))
      shop.campaign.items.push_back(std::make_shared<SerializableHeroUpgrade>(def, 0));
  const Ref<SceneObject> made = page.Add("UpgradeScreen");
  const Ref<RectTransform> spot = RectTransform::Create("Map Coin Spot", page.Root());
  spot->SetSizeDelta({120, 120});
  spot->SetAnchoredPosition({760, -420});
  shop.campaign.coinSpot = spot;
  shop.menu = made->GetComponent<SuperUpgradeMenu>();
  // Comes last, so that the heroes, items and coin spot are in place when the menu gets the
  // campaign.
  shop.menu->OnNewCampaign(&shop.campaign);
}

// Returns the first active token whose definition bears exactly this name, or an empty reference,
// which the caller has to test.
Ref<upgrades::UpgradeToken> Offer(const SuperUpgradeMenu& menu, std::string_view name) {
  for (const Ref<upgrades::UpgradeToken>& token : menu.ActiveUpgradeTokens())
    if (token->upgradeDef->Name() == name) return token;
  return {};
}

// The steps build on one another: each starts from the selection, purse and strip position the
// last one left.
void PlayShop(GalleryPage& page) {
  ShopPage& shop = Shop();
  const Ref<SuperUpgradeMenu> menu = shop.menu;
  page.Wait(1);
  page.Shot("lowered");
  Check(page, "the strip shows the three heroes", menu->AvailablePortraits().size() == 3);

  page.player.Click(page.PointOf(menu->AvailablePortraits()[0]->sceneObject));
  page.Wait(1.5f);
  Check(page, "a portrait raises the shop", menu->IsRaised() && menu->RaiseAmount() > 0.99f);
  Check(page, "the hero panel shows", bool(menu->SelectedInfo().As<HeroInfo>()));
  page.Shot("raised");

  page.player.Click(page.PointOf(menu->ItemSlot()->sceneObject));
  page.Wait(0.5f);
  Check(page, "an empty slot tells what it is for", bool(menu->SelectedInfo().As<EmptySlotInfo>()));
  page.Shot("empty-slot");

  const Ref<upgrades::UpgradeToken> swords = Offer(*menu, "Hero_Class_Swordsmen");
  Check(page, "the swordsmen are for sale", bool(swords));
  // The failed check is already reported; without the token the purchase and all steps after it
  // are skipped.
  if (!swords) return;
  page.player.Click(page.PointOf(swords->sceneObject));
  page.Wait(0.5f);
  Check(page, "an upgrade shows its panel and the buy button",
        menu->SelectedInfo().As<UpgradeInfo>() && menu->ButtonOffered());
  page.Shot("upgrade");
  // Taken before the click, so the check needs no knowledge of the price.
  const int before = shop.campaign.bank;
  page.player.Click(page.PointOf(menu->BuyButton()->sceneObject));
  page.Wait(1);
  Check(page, "the buy button buys", shop.campaign.bank < before && shop.campaign.purchases == 1);
  page.Shot("bought");

  // The dearest level on offer, which the purse no longer covers.
  Ref<upgrades::UpgradeToken> dear;
  // Keeps the highest cost above the purse; on a tie the earlier token stays. With 5 coins and
  // costs of 4, 7, 9 and 9, the first 9 is chosen. A token without a coin counts as 0, so it
  // cannot pass while the purse is not negative.
  for (const Ref<upgrades::UpgradeToken>& token : menu->ActiveUpgradeTokens()) {
    const int cost = token->coin ? token->coin->number() : 0;
    if (token->IsVisible() && cost > shop.campaign.bank && (!dear || cost > dear->coin->number()))
      dear = token;
  }
  Check(page, "something is too dear", bool(dear));
  if (dear) {
    page.player.Click(page.PointOf(dear->sceneObject));
    page.Wait(0.3f);
    // The point is asked for again, in case the first click moved the token.
    page.player.Click(page.PointOf(dear->sceneObject));
    page.Wait(0.5f);
    Check(page, "a refusal changes nothing", shop.campaign.purchases == 1);
    page.Shot("refused");
  }

  const Ref<PortraitToken> first = menu->focusedPortrait();
  const Vec2 from = page.PointOf(first->sceneObject);
  page.player.Drag(from, from + Vec2(-260, 0));
  page.Wait(1.5f);
  // The first half keeps a strip with no focused portrait from passing as a change of hero.
  Check(page, "the drag focuses another hero",
        menu->focusedPortrait() && menu->focusedPortrait() != first);
  page.Shot("dragged");

  menu->HandleBackButton();
  page.Wait(1.5f);
  Check(page, "back lowers it", !menu->IsRaised() && !menu->IsOpen());
}

const RegisterGalleryPiece kShop({"upgrade-shop", BuildShop, PlayShop});

}  // namespace
}  // namespace lab
