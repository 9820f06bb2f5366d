#include <algorithm>
#include <optional>

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/screen.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/access/resource_list.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/hud/island/agent_info.h"
#include "game/menus/upgrades/selectable_info.h"
#include "game/menus/upgrades/slot_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/upgrade_curve.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/menus/upgrades/upgrades_proxy.h"
#include "game/render/canvas/headshot_image.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/graphics/simple_curve.h"
#include "game/units/agent.h"
#include "lab/campaigns.h"
#include "support/canvas_test.h"
#include "support/near.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using Token = upgrades::UpgradeToken;
using testing::Contains;
using testing::Not;

/// An owner of invented heroes that counts what the screen tells it.
class TestProxy : public IUpgradesProxy {
 public:
  std::vector<Shared<HeroDefinition>>& heroes() override { return heroList; }
  int coinBank() const override { return bank; }
  void coinBank(int value) override { bank = value; }
  std::vector<Shared<SerializableHeroUpgrade>>& inventory() override { return items; }
  GameOverReason gameOverReason() const override { return reason; }
  void RemoveFromInventory(const HeroUpgradeDefinition& definition) override {
    const auto first = std::ranges::find_if(
        items, [&](const auto& entry) { return entry->definition.Get() == &definition; });
    if (first != items.end()) items.erase(first);
  }
  void OnMenuOpened() override { ++opened; }
  void OnMenuClosed() override { ++closed; }
  void OnUpgradePurchased() override { ++purchases; }
  Ref<Transform> campaignCoinTransform() const override { return coinSpot; }

  std::vector<Shared<HeroDefinition>> heroList;
  std::vector<Shared<SerializableHeroUpgrade>> items;
  int bank = 100;
  GameOverReason reason = GameOverReason::None;
  int opened = 0, closed = 0, purchases = 0;
  Ref<Transform> coinSpot;
};

Ref<HeroUpgradeDefinition> Upgrade(std::string_view name) {
  const Ref<HeroUpgradeDefinition> found = ResourceList<HeroUpgradeDefinition>::Get(name);
  EXPECT_TRUE(found) << name;
  return found;
}

Shared<HeroDefinition> Hero(int id, float hue) {
  auto hero = std::make_shared<HeroDefinition>(id);
  hero->recruited = true;
  hero->nameTerm = fmt::format("Hero {}", id);
  hero->SetColor(Color::FromHsv(hue, 0.6f, 0.7f));
  return hero;
}

struct UpgradeShopTest : test::CanvasTest {
  UpgradeShopTest() {
    menus = Spawn("extends: MenuSystem");
    RunFrames();
    Show("[{name: Shop, extends: UpgradeScreen}, {name: Coin Spot, rect: [80, 80]}]");
    menu = Find<SuperUpgradeMenu>("Shop");
    proxy.coinSpot = Find<RectTransform>("Coin Spot");
    proxy.heroList = {Hero(0, 0.1f), Hero(1, 0.6f)};
  }

  void Raise() {
    menu->OnNewCampaign(&proxy);
    menu->OpenMenu();
    RunFor(1);
    sounds.Take();
  }

  /// The token on offer for that upgrade and level.
  Ref<Token> Offer(std::string_view name, int level) const {
    for (const Ref<Token>& token : menu->UpgradeTokens())
      if (token->upgradeDef->Name() == name && token->level() == level) return token;
    return {};
  }

  HeroDefinition& Focused() const { return *menu->focusedPortrait()->heroDef(); }

  test::PostedSounds sounds;
  Ref<SceneObject> menus;
  TestProxy proxy;
  Ref<SuperUpgradeMenu> menu;
};

TEST_F(UpgradeShopTest, RaisingLaysOutTheFocusedHerosSlotsAndWhatThatHeroMayBuy) {
  Raise();
  ASSERT_TRUE(menu->IsRaised());
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(proxy.opened, 1);
  EXPECT_NEAR(menu->RaiseAmount(), 1, 0.01f);
  ASSERT_TRUE(menu->focusedPortrait());
  EXPECT_EQ(menu->selected(), Ref<SelectableToken>(menu->focusedPortrait()));
  // Without a class there is no skill slot.
  EXPECT_EQ(menu->ActiveSlots().size(), 2u);
  EXPECT_FALSE(menu->SkillSlot());
  ASSERT_FALSE(menu->ActiveUpgradeTokens().empty());
  for (const Ref<Token>& token : menu->ActiveUpgradeTokens()) {
    SCOPED_TRACE(token->upgradeDef->Name());
    EXPECT_TRUE(token->upgradeDef->AvailableFor(Focused(), token->level()));
    EXPECT_FALSE(token->isItem);
    EXPECT_TRUE(token->IsVisible());
  }
  EXPECT_TRUE(menu->SelectedInfo().As<HeroInfo>());
}

TEST_F(UpgradeShopTest, ATokenTappedTwiceIsBoughtWithEverySoundAndTheNextLevelTakesItsPlace) {
  Raise();
  const Ref<Token> swords = Offer("Hero_Class_Swordsmen", 0);
  ASSERT_TRUE(swords && swords->IsVisible());
  swords->clickable()->onClick();
  EXPECT_EQ(menu->selectedUpgradeToken(), swords);
  EXPECT_TRUE(menu->ButtonOffered());
  EXPECT_TRUE(menu->SelectedInfo().As<UpgradeInfo>());
  EXPECT_EQ(proxy.bank, 100) << "the first tap only selects";

  swords->clickable()->onClick();
  EXPECT_EQ(proxy.bank, 100 - 6);
  EXPECT_EQ(proxy.purchases, 1);
  ASSERT_TRUE(Focused().classUpgrade);
  EXPECT_EQ(Focused().classUpgrade->definition, Upgrade("Hero_Class_Swordsmen"));
  EXPECT_EQ(menu->selectedSlot(), menu->ClassSlot()) << "the slot that took it";
  EXPECT_TRUE(menu->SkillSlot()) << "a class opens the skill slot";
  EXPECT_EQ(menu->ActiveSlots().size(), 3u);
  const std::vector<std::string> posted = sounds.Take();
  EXPECT_THAT(posted, Contains("UI/Upgrade/Ability"));
  EXPECT_THAT(posted, Not(Contains("UI/Upgrade/Insufficient")));
  RunFor(1);
  const Ref<Token> next = Offer("Hero_Class_Swordsmen", 1);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->IsVisible());
  EXPECT_FALSE(swords->IsVisible());
}

TEST_F(UpgradeShopTest, ARefusalForLackOfCoinsSoundsAndChangesNothing) {
  proxy.bank = 3;
  Raise();
  const Ref<Token> swords = Offer("Hero_Class_Swordsmen", 0);
  ASSERT_TRUE(swords);
  swords->clickable()->onClick();
  EXPECT_TRUE(menu->ButtonOffered()) << "offered, but disabled";
  EXPECT_TRUE(menu->BuyButton()->Disabled());
  sounds.Take();
  swords->clickable()->onClick();
  EXPECT_THAT(sounds.Take(), Contains("UI/Upgrade/Insufficient"));
  EXPECT_EQ(proxy.bank, 3);
  EXPECT_EQ(proxy.purchases, 0);
  EXPECT_FALSE(Focused().classUpgrade);
}

// While the strip is dragged to another hero no hero is in focus. A second finger, or Enter during
// a mouse drag, must not buy for the hero of no portrait.
TEST_F(UpgradeShopTest, WhileTheStripIsDraggedNothingCanBeBought) {
  Raise();
  const Ref<Token> swords = Offer("Hero_Class_Swordsmen", 0);
  ASSERT_TRUE(swords);
  swords->clickable()->onClick();
  ASSERT_TRUE(menu->ButtonOffered());
  const HeroDefinition& first = Focused();

  menu->OnDragging(menu->portraitGrid->OffsetCurrent() - 1);
  EXPECT_FALSE(menu->focusedPortrait());
  EXPECT_FALSE(menu->ButtonOffered());
  sounds.Take();
  menu->OnButtonClicked();
  menu->OnClicked(swords);
  EXPECT_THAT(sounds.Take(), Contains("UI/InGame/Error"));
  EXPECT_EQ(proxy.bank, 100);
  EXPECT_EQ(proxy.purchases, 0);
  EXPECT_FALSE(first.classUpgrade);
}

// A hero who holds an item of one kind cannot take another. Its item token must then lead to no
// slot, least of all the pooled one that the last hero left behind.
TEST_F(UpgradeShopTest, AnItemTokenForgetsTheLastHerosSlotWhenTheNextCannotTakeIt) {
  proxy.items = {std::make_shared<SerializableHeroUpgrade>(Upgrade("Hero_Upgrade_Bomb"), 0)};
  proxy.heroList[1]->AddUpgrade(proxy.heroList[1]->itemUpgrade, *Upgrade("Hero_Upgrade_Mine"), 0);
  proxy.heroList[1]->RefreshUpgradesList();
  Raise();
  ASSERT_EQ(menu->ActiveItemTokens().size(), 1u);
  const Ref<Token> bomb = menu->ActiveItemTokens()[0];
  EXPECT_TRUE(bomb->isItem);
  menu->OnClicked(menu->AvailablePortraits()[0]);
  ASSERT_EQ(menu->focusedPortrait()->heroDef(), proxy.heroList[0]);
  EXPECT_EQ(bomb->slot, menu->ItemSlot());

  menu->OnClicked(menu->AvailablePortraits()[1]);
  ASSERT_EQ(menu->focusedPortrait()->heroDef(), proxy.heroList[1]);
  EXPECT_FALSE(bomb->slot);
  menu->selected(bomb);
  EXPECT_FALSE(menu->ButtonOffered()) << "this hero cannot take it";
}

TEST_F(UpgradeShopTest, EquippingAnInventoryItemTakesOneEntryAndLeavesTheSlotSelected) {
  proxy.items = {std::make_shared<SerializableHeroUpgrade>(Upgrade("Hero_Upgrade_Bomb"), 0),
                 std::make_shared<SerializableHeroUpgrade>(Upgrade("Hero_Upgrade_Bomb"), 0)};
  Raise();
  const Ref<Token> bomb = menu->ActiveItemTokens().at(0);
  menu->OnClicked(bomb);
  EXPECT_EQ(menu->ButtonLabel()->Term(), "UI/HERO_MANAGEMENT/EQUIP");
  menu->OnButtonClicked();
  EXPECT_EQ(proxy.items.size(), 1u);
  EXPECT_EQ(menu->ActiveItemTokens().size(), 1u);
  EXPECT_EQ(menu->selectedSlot(), menu->ItemSlot());
  ASSERT_TRUE(Focused().itemUpgrade);
  EXPECT_EQ(Focused().itemUpgrade->definition, Upgrade("Hero_Upgrade_Bomb"));
  EXPECT_EQ(proxy.bank, 100) << "an item from the war chest costs nothing";
}

TEST_F(UpgradeShopTest, BackLowersTheScreenClosesItOnceAndReturnsEveryToken) {
  Raise();
  menu->HandleBackButton();
  RunFor(1);
  EXPECT_FALSE(menu->IsRaised());
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_GE(proxy.closed, 1);
  EXPECT_TRUE(menu->UpgradeTokens().empty());
  EXPECT_TRUE(menu->ActiveSlots().empty());
  EXPECT_NEAR(menu->RaiseAmount(), 0, 0.01f);
  EXPECT_FALSE(menu->focusedPortrait());
}

// The raise is laid out again whenever the screen changes size: raised, the work area hangs from
// the new top edge under the bar; lowered, it waits below the screen and the bar stands at the
// foot.
TEST_F(UpgradeShopTest, AResizeWhileRaisedOrLoweredLeavesTheShopWhole) {
  Raise();
  const size_t offers = menu->ActiveUpgradeTokens().size();
  for (const Vec2Int& size : {Vec2Int(1920, 1080), Vec2Int(720, 1280), Vec2Int(1280, 720)}) {
    SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
    Screen::ReportSize(size, false);
    RunFrames(3);
    const float top = static_cast<float>(size.y);
    EXPECT_NEAR(OnScreen("Work").YMax(), top, 1);
    EXPECT_NEAR(OnScreen("Bar").YMin(), top - menu->topBarUp, 1);
    EXPECT_GE(OnScreen("Bar").YMax(), top);
    EXPECT_TRUE(menu->IsRaised());
    EXPECT_EQ(menu->ActiveUpgradeTokens().size(), offers);
  }
  menu->HandleBackButton();
  RunFor(1);
  Screen::ReportSize({720, 1280}, false);
  RunFrames(3);
  EXPECT_NEAR(OnScreen("Work").YMax(), 0, 1);
  EXPECT_NEAR(OnScreen("Bar").YMax(), menu->topBarDown, 1);
  EXPECT_LE(OnScreen("Bar").YMin(), 0);
  for (const Ref<PortraitToken>& portrait : menu->AvailablePortraits())
    EXPECT_GE(portrait->GetComponent<RectTransform>()->BoundsIn(nullptr).YMin(), -1);
  Screen::ReportSize(Screen::kDefaultSize, false);
}

// Lowered along the foot of the map, and at a campaign's end, each hero's name stands whole on
// the screen under the portrait: it hung below the screen's edge, cut through its letters.
TEST_F(UpgradeShopTest, TheNamesUnderTheLoweredPortraitsStandWholeOnTheScreen) {
  menu->OnNewCampaign(&proxy);
  for (const bool over : {false, true}) {
    menu->SetGameOver(over);
    for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(720, 1280)}) {
      SCOPED_TRACE(fmt::format("{}x{}, over {}", size.x, size.y, over));
      Screen::ReportSize(size, false);
      RunFor(1);
      ASSERT_EQ(menu->AvailablePortraits().size(), 2);
      for (const Ref<PortraitToken>& portrait : menu->AvailablePortraits()) {
        const Rect name = portrait->nameText->GetComponent<RectTransform>()->BoundsIn(nullptr);
        const Rect picture = portrait->GetComponent<RectTransform>()->BoundsIn(nullptr);
        EXPECT_GE(name.YMin(), 0);
        EXPECT_LT(name.YMin(), picture.YMin());
      }
    }
  }
  Screen::ReportSize(Screen::kDefaultSize, false);
}

TEST_F(UpgradeShopTest, AWonCampaignKeepsTheBankButOffersNothing) {
  proxy.reason = GameOverReason::Won;
  Raise();
  EXPECT_TRUE(menu->coinBankGraphic->visible->IsActive());
  EXPECT_TRUE(menu->ActiveUpgradeTokens().empty());
  proxy.reason = GameOverReason::AllDead;
  menu->UpdateCoinBank();
  EXPECT_FALSE(menu->coinBankGraphic->visible->IsActive());
}

// The panels on their own, over a campaign as a new game makes it.
struct InfoPanelTest : test::CanvasTest {
  InfoPanelTest() {
    maker.Make(5, Difficulty::Normal);
    campaign = CampaignManager::Instance()->GetCampaign();
    Show(R"([{name: Hero Panel, extends: UpgradeHeroInfo, rect: [620, 900]},
             {name: Upgrade Panel, extends: UpgradeInfoPanel, rect: [620, 600]}])");
    panel = Find<HeroInfo>("Hero Panel");
  }

  std::string LevelName(int index) const {
    return campaign->levels.at(index)->LevelStateRecord()->nameTerm;
  }
  /// The raider entries shown.
  int RaidersShown() const {
    int shown = 0;
    for (const Ref<AgentInfo>& entry : panel->GetComponentsInChildren<AgentInfo>())
      shown += entry->vikingReference != nullptr;
    return shown;
  }
  static bool On(const Ref<SceneObject>& object) { return object->IsActiveSelf(); }

  lab::CampaignMaker maker;
  Ref<Campaign> campaign;
  Ref<HeroInfo> panel;
};

TEST_F(InfoPanelTest, TheHeroPanelShowsOnlyTheLinesThatTheHeroHas) {
  int homeLevel = -1;
  for (size_t i = 1; i < campaign->levels.size() && homeLevel < 0; ++i)
    if (campaign->levels[i]->LevelStateRecord()->heroId >= 0) homeLevel = static_cast<int>(i);
  ASSERT_GT(homeLevel, 0) << "a level past the first waits with a hero";
  const int homeHero = campaign->levels[homeLevel]->LevelStateRecord()->heroId;
  // A hero's id (900 is named by no level), where it fell, its losses and kills, its uses per turn
  // and those spent; then the level shown as home, whether the fall, the separator and the
  // energized marker show, and its flasks (o shown, - hidden).
  const int other = 900;
  const struct {
    std::string what;
    int id, fell, losses, kills, uses, spent, home;
    bool death, separator, energized;
    std::string flasks;
  } cases[] = {
      {"no home of its own", other, -1, 0, 0, 1, 0, 0, false, false, false, ""},
      {"a home, a fall", homeHero, 2, 0, 0, 1, 0, homeLevel, true, false, false, ""},
      {"a fall past the end", other, 999, 0, 0, 1, 0, 0, false, false, false, ""},
      {"kills, no losses", other, -1, 0, 3, 1, 0, 0, false, false, false, ""},
      {"losses, no kills", other, -1, 4, 0, 1, 0, 0, false, false, false, ""},
      {"losses and kills", other, -1, 4, 3, 1, 0, 0, false, true, false, ""},
      {"2 uses, 1 spent", other, -1, 0, 0, 2, 1, 0, false, false, true, "-o-"},
      {"2 uses, 2 spent", other, -1, 0, 0, 2, 2, 0, false, false, false, ""},
      {"3 uses, 0 spent", other, -1, 0, 0, 3, 0, 0, false, false, true, "ooo"},
  };
  // The kills are of the first kind of raider that the panel has an entry for.
  panel->MaybeInitialize();
  std::optional<VikingType> kind;
  for (const Ref<AgentInfo>& entry : panel->GetComponentsInChildren<AgentInfo>(Inactive::Include))
    if (entry->vikingReference && !kind) kind = entry->vikingReference->type;
  ASSERT_TRUE(kind) << "an entry for each kind of raider";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeroDefinition hero(c.id);
    hero.deathLevelId = c.fell;
    hero.maxUsesPerTurn = static_cast<uint8_t>(c.uses);
    hero.timesUsedThisTurn = static_cast<uint8_t>(c.spent);
    hero.Stats().Set(IHeroStats::Counter::SoldiersLost, c.losses);
    if (c.kills > 0) hero.Stats().KilledViking(*kind, c.kills);
    panel->Setup(hero);
    EXPECT_EQ(panel->homeIslandName->Term(), LevelName(c.home));
    EXPECT_EQ(On(panel->deathIslandImage->transform->Parent()->sceneObject), c.death);
    if (c.death) {
      EXPECT_EQ(panel->deatIslandName->Term(), LevelName(c.fell));
    }
    EXPECT_EQ(On(panel->lossesInfo->sceneObject), c.losses > 0);
    if (c.losses > 0) {
      EXPECT_EQ(panel->lossesInfo->text->GetText(), std::to_string(c.losses));
    }
    EXPECT_EQ(RaidersShown(), c.kills > 0 ? 1 : 0);
    EXPECT_EQ(On(panel->statsSeparator), c.separator);
    EXPECT_EQ(On(panel->energizedStatus), c.energized);
    EXPECT_EQ(On(panel->fatiguedStatus), c.spent >= c.uses);
    for (size_t i = 0; i < c.flasks.size(); ++i)
      EXPECT_EQ(On(panel->energizedIcons.at(i)), c.flasks[i] == 'o') << "flask " << i + 1;
  }
}

// The soldier's headshot among the losses stands as the raiders' do: a soldier 1.4 times the
// common size shows at lerp(1.4, 1, 0.5) = 1.2.
TEST_F(InfoPanelTest, TheLossesHeadshotIsScaledBetweenTheSoldiersSizeAndOne) {
  const Ref<MonoHero> look = Spawn("extends: MonoHero")->GetComponent<MonoHero>();
  const Ref<Agent> soldier = Make<Agent>();
  ASSERT_TRUE(look && soldier);
  soldier->SetScale(1.4f);
  look->SetMinionPrefab(soldier, false);
  ASSERT_NEAR(look->minionPrefab()->Scale(), 1.4f, 1e-4f);
  HeroDefinition hero(0);
  hero.monoHero = look;
  hero.Stats().Set(IHeroStats::Counter::SoldiersLost, 2);
  panel->Setup(hero);
  EXPECT_NEAR(panel->lossesInfo->image->transform->LocalScale().x, 1.2f, 1e-4f);
}

// An upgrade's rank shows only where its kind names one at that level; a trait has no ranks at all.
TEST_F(InfoPanelTest, TheUpgradePanelNamesTheRankOnlyWhereItsKindHasOne) {
  const Ref<UpgradeInfo> info = Find<UpgradeInfo>("Upgrade Panel");
  const struct {
    std::string upgrade;
    int level;
    std::string rank;  // Empty: the line is hidden.
  } cases[] = {
      {"Hero_Class_Swordsmen", 1, "UI/HERO_MANAGEMENT/RANK_2"},
      {"Hero_Upgrade_Bomb", 0, ""},  // the item's first level has no name
      {"Hero_Upgrade_Bomb", 7, ""},  // beyond the list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}", c.upgrade, c.level));
    info->Setup(*Upgrade(c.upgrade), c.level, true);
    EXPECT_EQ(info->levelText->Term(), c.rank);
    EXPECT_EQ(info->levelText->sceneObject->IsActiveSelf(), !c.rank.empty());
  }
  Ref<HeroUpgradeDefinition> trait;
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList())
    if (def->TypeEnum() == HeroUpgradeTypeEnum::Trait) trait = def;
  ASSERT_TRUE(trait);
  EXPECT_THROW(
      {
        try {
          info->Setup(*trait, 0, true);
        } catch (const std::logic_error& error) {
          EXPECT_STREQ(error.what(), "unknown type Trait");
          throw;
        }
      },
      std::logic_error);
}

// An upgrade on sale is told in its words for the sale, one owned in its words for what it does;
// so every level of every upgrade that the shop sells has words for the sale.
TEST_F(InfoPanelTest, TheUpgradePanelTellsAnUpgradeOnSaleInItsWordsForTheSale) {
  const Ref<UpgradeInfo> info = Find<UpgradeInfo>("Upgrade Panel");
  const Ref<HeroUpgradeDefinition> bomb = Upgrade("Hero_Upgrade_Bomb");
  const HeroUpgradeDefinition::Level kept = bomb->levels.at(1);
  const struct {
    std::string forSale;
    bool toBeBought;
    std::string body;
  } cases[] = {
      {"HERO_ITEMS/BOMB/DESC", true, "HERO_ITEMS/BOMB/DESC"},
      {"HERO_ITEMS/BOMB/DESC", false, "HERO_ITEMS/BOMB/LEVEL2/DESC"},
      {"", true, ""},  // not the owned words in their place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("'{}' {}", c.forSale, c.toBeBought ? "on sale" : "owned"));
    bomb->levels.at(1).description = "HERO_ITEMS/BOMB/LEVEL2/DESC";
    bomb->levels.at(1).prepurchaseDescription = c.forSale;
    info->Setup(*bomb, 1, c.toBeBought);
    EXPECT_EQ(info->body->Term(), c.body);
  }
  bomb->levels.at(1) = kept;

  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    if (def->TypeEnum() == HeroUpgradeTypeEnum::Trait) continue;
    for (size_t level = 0; level < def->levels.size(); ++level)
      EXPECT_FALSE(def->levels[level].prepurchaseDescription.empty())
          << def->Name() << " at level " << level;
  }
}

struct UpgradeNavigationTest : test::CanvasTest {};

TEST_F(UpgradeNavigationTest, OnlyTheNeighboursInTheOriginsOwnRowAreCandidates) {
  Show(R"([{name: A, rect: {anchor: BottomLeft, size: [10, 10], pos: [100, 100]},
             components: {UpgradeToken: }},
           {name: B, rect: {anchor: BottomLeft, size: [10, 10], pos: [200, 100]},
             components: {UpgradeToken: }},
           {name: C, rect: {anchor: BottomLeft, size: [10, 10], pos: [300, 100]},
             components: {UpgradeToken: }},
           {name: D, rect: {anchor: BottomLeft, size: [10, 10], pos: [150, 300]},
             components: {UpgradeToken: }}])");
  const std::vector<Ref<Token>> row = {Find<Token>("A"), Find<Token>("B"), Find<Token>("C")};
  const Ref<Token> other = Find<Token>("D");
  const auto candidates = [&](Ref<SelectableToken> focus, Vec2 direction) {
    Ref<SelectableToken> best;
    float score = 0;
    SuperUpgradeMenu::CompareNavigationList(row, focus, focus->transform->Position(), direction,
                                            best, score);
    return best;
  };
  EXPECT_EQ(candidates(row[1], {1, 0}), Ref<SelectableToken>(row[2]));
  EXPECT_EQ(candidates(row[1], {-1, 0}), Ref<SelectableToken>(row[0]));
  EXPECT_FALSE(candidates(row[0], {-1, 0})) << "nothing lies that way";
  // From C leftwards only B is a candidate, though A lies in the same line.
  EXPECT_EQ(candidates(row[2], {-1, 0}), Ref<SelectableToken>(row[1]));
  // From another row every token may be entered: down-left of D the nearest in the cone is A.
  EXPECT_EQ(candidates(other, Normalized(Vec2(-0.25f, -1))), Ref<SelectableToken>(row[0]));
  EXPECT_FALSE(candidates(other, {0, 1})) << "nothing lies that way";
  // Straight to the right of D, C lies at exactly the cone's edge, cosine 0.6, and still counts.
  EXPECT_EQ(candidates(other, {1, 0}), Ref<SelectableToken>(row[2]));
}

// The three points of a ribbon, worked by hand from where its ends stand: the slot at the origin
// and the upgrade d away. The canvas here has one unit to the pixel.
TEST_F(UpgradeNavigationTest, ARibbonLeavesTheSlotLevelAndEndsOnTheNearSideOfTheUpgrade) {
  const struct {
    Vec2 d;
    Vec2 middle;
    float endPivot;
    float rise;
    float handle;
  } cases[] = {
      {{0, 100}, {-10, 4}, 0.2f, 4, 0},      // straight above: s is +1
      {{-200, 50}, {-95, 2}, 0.8f, 2, -60},  // to the left
      {{300, 0}, {150, 0}, 0.2f, 0, 90},     // level: all on one line, the middle half way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("d {}", c.d));
    Show(R"([{name: Ribbon, extends: UpgradeRibbon},
             {name: Slot, extends: UpgradeSlot, rect: {anchor: BottomLeft, size: [150, 150]}},
             {name: Offer, extends: UpgradeOffer, rect: {anchor: BottomLeft, size: [128, 128]}}])");
    const Ref<SlotToken> slot = Find<SlotToken>("Slot");
    const Ref<Token> offer = Find<Token>("Offer");
    slot->transform->SetPosition({400, 300, 0});
    offer->transform->SetPosition({400 + c.d.x, 300 + c.d.y, 0});
    const Ref<UpgradeCurve> ribbon = Find<UpgradeCurve>("Ribbon");
    ribbon->SetPool();
    ribbon->Setup(offer, slot);
    ribbon->SetDirty();
    const std::vector<SimpleCurve::Point>& p = ribbon->Curve()->points;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(test::Near(p[0].offset, Vec2(0, c.rise)));
    EXPECT_TRUE(test::Near(p[1].offset, c.middle));
    EXPECT_TRUE(test::Near(p[2].offset, Vec2(0, -c.rise)));
    EXPECT_TRUE(test::Near(p[2].pivot, Vec2(c.endPivot, 0.5f)));
    for (const SimpleCurve::Point& point : p)
      EXPECT_TRUE(test::Near(point.tangent, Vec2(c.handle, 0)));
    EXPECT_EQ(p[0].rt, slot->GetComponent<RectTransform>());
    EXPECT_EQ(p[2].rt, offer->GetComponent<RectTransform>());
    EXPECT_EQ(slot->curves.size(), 1u);
  }
}

}  // namespace
}  // namespace skerwind
