#include <memory>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/scenes.h"
#include "engine/core/scene.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/loadout/loadout_curve.h"
#include "game/hud/loadout/loadout_replace_popup.h"
#include "game/hud/loadout/loadout_ui.h"
#include "game/hud/loadout/loadout_ui_list_banner.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/pause/pause_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/uikit/graphics/simple_curve.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using Hero = LoadoutUI::Hero;
using testing::ElementsAre;
using testing::ElementsAreArray;

/// How a hero of the fixture's campaign stands this turn.
enum class Kind { Ready, Fatigued, TwiceOnceUsed, Unrecruited };

Shared<HeroDefinition> MakeHero(int id, Kind kind) {
  auto hero = std::make_shared<HeroDefinition>(id);
  hero->nameTerm = fmt::format("Hero {}", id);
  hero->recruited = kind != Kind::Unrecruited;
  if (kind == Kind::Fatigued) hero->timesUsedThisTurn = 1;
  if (kind == Kind::TwiceOnceUsed) {
    hero->maxUsesPerTurn = 2;
    hero->timesUsedThisTurn = 1;
  }
  return hero;
}

/// The loadout screen on the menu system's canvas, with a campaign of six heroes.
struct LoadoutTest : test::CanvasTest {
  LoadoutTest() {
    canvas = Spawn("extends: MenuSystem");
    screen = Spawn("extends: LoadoutScreen");
    loadout = screen->GetComponentInChildren<LoadoutUI>(Inactive::Include);
    popup = screen->GetComponentInChildren<LoadoutReplacePopup>(Inactive::Include);
    loadout->OnAwake(nullptr);
    popup->OnAwake(nullptr);
    save = MakeSave();
    RunFrames();
    sounds.Take();
  }

  /// Hero 4 waits on the level's island; hero 1 has fought this turn, and hero 3 may fight twice
  /// and has once. The last deployments, newest first: 5, 1, 2.
  static std::shared_ptr<CampaignSave> MakeSave() {
    auto made = std::make_shared<CampaignSave>();
    const Kind kinds[] = {Kind::Ready,         Kind::Fatigued,    Kind::Ready,
                          Kind::TwiceOnceUsed, Kind::Unrecruited, Kind::Ready};
    for (int id = 0; id < std::ssize(kinds); ++id) made->heroes.push_back(MakeHero(id, kinds[id]));
    made->oldDeployOrder = std::vector<int>{5, 1, 2};
    return made;
  }

  /// The id on each slot, -1 for an empty one.
  std::vector<int> Slots() const {
    std::vector<int> ids;
    for (const Ref<LoadoutUIListBanner>& banner : loadout->HeroBanners())
      ids.push_back(banner->heroDef() ? banner->heroDef()->id : -1);
    return ids;
  }

  static std::vector<int> Ids(const std::vector<Hero>& heroes) {
    std::vector<int> ids;
    for (const Hero& hero : heroes) ids.push_back(hero ? hero->id : -1);
    return ids;
  }

  Ref<LoadoutUIListBanner> Slot(int i) const { return loadout->HeroBanners().at(i); }

  Ref<SceneObject> screen;
  Ref<LoadoutUI> loadout;
  Ref<LoadoutReplacePopup> popup;
  std::shared_ptr<CampaignSave> save;
  test::PostedSounds sounds;
};

// Worked by hand from the screen's set-up, deploy and replay steps. Four slots; hero 4 is the
// island's own (recruitable), so the last slot is his and three are filled from the order: the
// last deployment's ids (none yet), the older deploy order (5; 1 is fatigued; 2), then the
// campaign (0; 3, on his second use), the fatigued last: 5 2 0 3 1. Emptying the second slot and
// deploying sends 5 0 4 and remembers 5 0 -1 (the local hero left out, an empty slot for the
// fourth). The replay's new hero records then fill 5 0 and an empty slot, and hero 4 again.
TEST_F(LoadoutTest, SlotsFollowTheLastDeploymentsThroughADeployAndAReplay) {
  loadout->SetupSlots(*save, save->heroes[4]);
  EXPECT_THAT(Slots(), ElementsAre(5, 2, 0, 4));
  EXPECT_THAT(Ids(loadout->OrderedHeroes()), ElementsAre(5, 2, 0, 3, 1));
  EXPECT_TRUE(loadout->localCommanderTitle->sceneObject->IsActiveSelf());

  std::vector<Hero> free;
  loadout->GetAvailableHeroes(free, true, nullptr);
  EXPECT_THAT(Ids(free), ElementsAre(3, 1));
  loadout->GetAvailableHeroes(free, false, nullptr);
  EXPECT_THAT(Ids(free), ElementsAre(3));

  loadout->HandleListHeroClose(Slot(1));
  EXPECT_THAT(Slots(), ElementsAre(5, -1, 0, 4));
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/UnitDeselect"));

  std::vector<Hero> deploying;
  ASSERT_TRUE(loadout->CanDeploy(deploying));
  EXPECT_THAT(Ids(deploying), ElementsAre(5, 0, 4));
  loadout->HandleDeployButton();
  EXPECT_THAT(loadout->DeployedHeroes(), ElementsAre(5, 0, -1));

  // A replay puts back the heroes as they were at the start of the level: new records.
  loadout->OnWipe(nullptr);
  EXPECT_THAT(Slots(), ElementsAre(-1, -1, -1, -1));
  const std::shared_ptr<CampaignSave> replayed = MakeSave();
  loadout->SetupSlots(*replayed, replayed->heroes[4]);
  EXPECT_THAT(Slots(), ElementsAre(5, 0, -1, 4));
  EXPECT_EQ(Slot(0)->heroDef(), replayed->heroes[5]);
  EXPECT_THAT(Ids(loadout->OrderedHeroes()), ElementsAre(5, 0, 2, 3, 1));

  // Leaving the island forgets the deployment: the next island's slots come from the save.
  loadout->OnWipe(nullptr);
  loadout->OnLeave(nullptr);
  loadout->SetupSlots(*replayed, nullptr);
  EXPECT_THAT(Slots(), ElementsAre(5, 2, 0, 3));
  EXPECT_FALSE(loadout->localCommanderTitle->sceneObject->IsActiveSelf());
}

TEST_F(LoadoutTest, TheLocalHeroDeploysOnlyWithOneOfThePlayersOwn) {
  loadout->SetupSlots(*save, save->heroes[4]);
  for (int i = 0; i < 3; ++i) loadout->HandleListHeroClose(Slot(i));
  EXPECT_FALSE(loadout->CanDeploy());
  loadout->HandleDeployButton();
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/Error"));
  EXPECT_TRUE(loadout->DeployedHeroes().empty());

  Slot(2)->UpdateHero(save->heroes[3]);
  EXPECT_TRUE(loadout->CanDeploy());
  // A fatigued hero put on a slot stops the deployment.
  Slot(0)->UpdateHero(save->heroes[1]);
  EXPECT_FALSE(loadout->CanDeploy());
}

// With slot 1 on hero 5 and only hero 2 free besides him (5 before 2 in the order), left and
// right go round 5, 2 and an empty place.
TEST_F(LoadoutTest, ASlotCyclesRoundTheFreeHeroesAndAnEmptyPlace) {
  save->heroes[3]->timesUsedThisTurn = 2;
  loadout->SetupSlots(*save, nullptr);
  ASSERT_THAT(Slots(), ElementsAre(5, 2, 0, -1));
  Slot(1)->UpdateHero(nullptr);
  Slot(2)->UpdateHero(nullptr);
  Slot(2)->UpdateHero(save->heroes[0]);
  const struct {
    int from, direction, to;
  } cases[] = {{5, 1, 2}, {2, 1, -1}, {-1, 1, 5}, {5, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("from {} by {}", c.from, c.direction));
    Slot(0)->UpdateHero(c.from < 0 ? nullptr : save->heroes[c.from]);
    const Hero next = loadout->GetNextDeployableHero(Slot(0)->heroDef(), c.direction);
    EXPECT_EQ(next ? next->id : -1, c.to);
  }
  // A slot whose hero is not among the choices stays as it is.
  Slot(0)->UpdateHero(save->heroes[1]);
  EXPECT_EQ(loadout->GetNextDeployableHero(save->heroes[1], 1), save->heroes[1]);
}

TEST_F(LoadoutTest, ABannerCountsTheDeploymentsLeftAndTakesThePointerWhereItShould) {
  loadout->SetupSlots(*save, nullptr);
  const Ref<LoadoutUIListBanner> banner = Slot(0);
  const struct {
    int maxUses, used;
    std::vector<bool> flasks;
  } cases[] = {
      {3, 1, {false, true, true}}, {1, 0, {false, false, false}}, {2, 0, {true, true, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} uses, {} used", c.maxUses, c.used));
    const Shared<HeroDefinition> hero = MakeHero(9, Kind::Ready);
    hero->maxUsesPerTurn = static_cast<uint8_t>(c.maxUses);
    hero->timesUsedThisTurn = static_cast<uint8_t>(c.used);
    banner->UpdateHero(hero);
    std::vector<bool> shown;
    for (const Ref<CanvasImage>& flask : banner->cornucopiaIcons)
      shown.push_back(flask->sceneObject->IsActiveSelf());
    EXPECT_THAT(shown, ElementsAreArray(c.flasks));
  }

  // An empty slot of the screen cycles, so its own hit box rests; an empty popup entry, which
  // does not cycle, keeps it.
  loadout->HandleListHeroClose(banner);
  EXPECT_FALSE(banner->hitboxGraphic->takesHits);
  EXPECT_TRUE(banner->emptySlotText->sceneObject->IsActiveSelf());
  loadout->HandleListHeroClicked(Slot(1));
  const Ref<LoadoutUIListBanner> clear = popup->Entries().at(0);
  ASSERT_TRUE(clear->IsEmpty());
  EXPECT_TRUE(clear->hitboxGraphic->takesHits);
  popup->OnWipe(nullptr);
  EXPECT_FALSE(clear->sceneObject->IsActiveSelf());
  EXPECT_FALSE(clear->HasClickAction());
  EXPECT_TRUE(popup->Entries().empty());
}

/// The popup with the level's notices behind it.
struct LoadoutPopupTest : LoadoutTest {
  LoadoutPopupTest() {
    hub = Spawn("components: {IslandUIManager: }")->GetComponent<IslandUIManager>();
    hub->notifications = Spawn("components: {IslandUINotificationManager: }")
                             ->GetComponent<IslandUINotificationManager>();
    popup->OnAwake(hub);
    loadout->OnAwake(hub);
    loadout->SetupSlots(*save, nullptr);
    loadout->HandleListHeroClose(Slot(3));
    sounds.Take();
  }

  std::vector<int> Entries() const {
    std::vector<int> ids;
    for (const Ref<LoadoutUIListBanner>& entry : popup->Entries())
      ids.push_back(entry->heroDef() ? entry->heroDef()->id : -1);
    return ids;
  }

  int Notices() const { return static_cast<int>(hub->notifications->Open().size()); }

  /// The last thing used: a pad's button, or the mouse.
  void Use(ControllerType type) {
    if (!helpers) helpers = Make<InputHelpers>();
    PostInput(PadConnectedEvent{1});
    RunFrames();
    if (type == ControllerType::Joystick) {
      PostInput(PadEvent{1, PadElement::South, 1});
      PostInput(PadEvent{1, PadElement::South, 0});
    } else {
      PostInput(MouseMoveEvent{100, 100});
    }
    RunFrames(2);
    ASSERT_EQ(InputHelpers::GetControllerType(), type);
  }

  Ref<IslandUIManager> hub;
  Ref<InputHelpers> helpers;
};

TEST_F(LoadoutPopupTest, ListsTheFreeHeroesWithAClearEntryForAFilledSlot) {
  loadout->HandleListHeroClicked(Slot(3));
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_THAT(Entries(), ElementsAre(3, 1));
  EXPECT_EQ(popup->Curves().size(), 2u);
  EXPECT_EQ(popup->Curves().at(0)->rootBanner(), Slot(3));
  // The fatigued hero 1 is listed: the warning comes once for the opening.
  EXPECT_EQ(Notices(), 1);
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/CommandersFatigued"));

  loadout->HandleListHeroClicked(Slot(0));
  EXPECT_EQ(popup->Target(), Slot(0));
  EXPECT_THAT(Entries(), ElementsAre(-1, 3, 1));
  RunFrames();
  EXPECT_EQ(Notices(), 1);
  EXPECT_THAT(sounds.Take(), testing::Not(testing::Contains("UI/InGame/CommandersFatigued")));

  // A fatigued hero is refused and the list stays; the clear entry empties the slot.
  popup->ChangeHero(popup->Entries().at(2));
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  popup->ChangeHero(popup->Entries().at(0));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(Slot(0)->IsEmpty());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/UnitDeselect", "UI/InGame/NotificationOff"));
  RunFor(1);
  EXPECT_EQ(Notices(), 0);
}

// Under the list, the pad's submit button and what it does, while the pad is in hand.
// Heroes 5, 2 and 0 stand on the first three slots; with 3 and 1 gone from the campaign's ready
// ones, the empty fourth has nobody to offer.
TEST_F(LoadoutPopupTest, AnEmptySlotWithNobodyFreeSaysSoOnceAndTheNoticeGoesWithTheScreen) {
  for (const int id : {1, 3}) save->heroes[id]->recruited = false;
  loadout->HandleListHeroClicked(Slot(3));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error", "UI/InGame/NotificationOn"));
  const Ref<IslandUINotification> notice = loadout->NoFreeHeroNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->messageTerm(), "LOADOUT/NO_FREE_HERO");

  // A second click flashes the notice that shows.
  RunFrames(2);
  loadout->HandleListHeroClicked(Slot(3));
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/Error"));
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(loadout->NoFreeHeroNotice(), notice);

  loadout->CloseMenu();
  EXPECT_FALSE(loadout->NoFreeHeroNotice());
  EXPECT_FALSE(notice->IsOpen());
}

TEST_F(LoadoutPopupTest, ThePromptShowsThePadsSubmitButtonBesideItsAction) {
  const Ref<LoadoutListPrompt> prompt =
      screen->GetComponentInChildren<LoadoutListPrompt>(Inactive::Include);
  ASSERT_TRUE(prompt && prompt->buttonImage && prompt->actionText);
  loadout->HandleListHeroClicked(Slot(3));
  ASSERT_TRUE(popup->IsOpen());
  for (const ControllerType type :
       {ControllerType::Joystick, ControllerType::Mouse, ControllerType::Joystick}) {
    Use(type);
    EXPECT_EQ(prompt->sceneObject->IsActiveInHierarchy(), type == ControllerType::Joystick);
  }
  const Ref<UIManager> menus = UIManager::Instance();
  ASSERT_TRUE(menus && menus->GetActionIcon(EUIPadAction::Submit));
  EXPECT_EQ(prompt->buttonImage->GetSprite(), menus->GetActionIcon(EUIPadAction::Submit));
  EXPECT_EQ(prompt->actionText->Term(), "LOADOUT/PROMPT_ASSIGN");
  prompt->Setup(save->heroes[0]);
  EXPECT_EQ(prompt->actionText->Term(), "LOADOUT/PROMPT_REPLACE");
  prompt->Setup(nullptr);
  EXPECT_EQ(prompt->actionText->Term(), "LOADOUT/PROMPT_ASSIGN");
}

// However short the list, the prompt follows its last entry and says what a press does.
TEST_F(LoadoutPopupTest, ThePromptSitsUnderTheLastEntry) {
  const Ref<LoadoutListPrompt> prompt =
      screen->GetComponentInChildren<LoadoutListPrompt>(Inactive::Include);
  ASSERT_TRUE(prompt);
  Use(ControllerType::Joystick);
  for (const auto& [slot, term] :
       {std::pair{3, "LOADOUT/PROMPT_ASSIGN"}, std::pair{0, "LOADOUT/PROMPT_REPLACE"}}) {
    loadout->HandleListHeroClicked(Slot(slot));
    ASSERT_TRUE(popup->IsOpen());
    Canvas::UpdateAll();
    const Ref<RectTransform> last = popup->Entries().back()->GetComponent<RectTransform>();
    const Ref<RectTransform> own = prompt->GetComponent<RectTransform>();
    EXPECT_EQ(own->Parent(), last->Parent());
    EXPECT_EQ(own->SiblingIndex(), own->Parent()->ChildCount() - 1);
    // Just below it: the column's spacing apart, not at the foot of a four-entry frame.
    const Transform* column = own->Parent().Get();
    const float gap = last->BoundsIn(column).YMin() - own->BoundsIn(column).YMax();
    EXPECT_GT(gap, -1) << slot;
    EXPECT_LT(gap, 40) << slot;
    EXPECT_EQ(prompt->actionText->Term(), term);
  }
}

TEST_F(LoadoutPopupTest, ClickingTheSameSlotAgainClosesIt) {
  loadout->HandleListHeroClicked(Slot(0));
  sounds.Take();
  loadout->HandleListHeroClicked(Slot(0));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/Menu/Back"));
}

TEST_F(LoadoutPopupTest, ARibbonFadesAsItsEntryLeavesTheView) {
  loadout->HandleListHeroClicked(Slot(3));
  RunFrames();
  const Ref<LoadoutCurve> curve = popup->Curves().at(0);
  // The slot is empty: its ribbons start at its left connector.
  EXPECT_EQ(curve->Curve()->points.at(0).rt, Slot(3)->leftConnector);
  EXPECT_FLOAT_EQ(curve->Curve()->GetColor().a, 1);
  const Rect c = curve->targetBanner()->CurveConnectorLeft()->BoundsIn(nullptr);
  const struct {
    Rect view;
    float alpha;
  } cases[] = {{Rect(c.x, c.y - 100, c.width, c.height + 200), 1},
               {Rect(c.x, c.y + c.height / 2, c.width, 500), 0.425f},
               {Rect(c.x, c.y - 500, c.width, 500 + c.height / 2), 0.425f},
               {Rect(c.x, c.y + 2 * c.height, c.width, 500), -1.3f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(fmt::format("{}", k.view));
    curve->UpdateAlpha(k.view);
    EXPECT_NEAR(curve->Curve()->GetColor().a, k.alpha, 1e-4f);
  }
}

// The list shows four entries; with nine heroes free, the ribbons of those below it fade as the
// popup opens, though the popup reaches further down than the list, while the first stays whole.
TEST_F(LoadoutPopupTest, TheRibbonsOfEntriesBelowTheListFadeAsItOpens) {
  for (int id = 6; id < 13; ++id) save->heroes.push_back(MakeHero(id, Kind::Ready));
  Profile::campaign = save;
  popup->OnSetupRoutine({}).Finish();
  Profile::campaign = nullptr;
  loadout->SetupSlots(*save, nullptr);
  // The top slot, so that the list stands high in the popup, with room in the popup below it.
  loadout->HandleListHeroClose(Slot(0));
  loadout->HandleListHeroClicked(Slot(0));
  RunFrames();
  ASSERT_GE(popup->Curves().size(), 8u);
  EXPECT_FLOAT_EQ(popup->Curves().front()->Curve()->GetColor().a, 1);
  // Below what the list shows, though still inside the popup, which is taller.
  const Rect shown = popup->scrollRect->GetComponent<RectTransform>()->BoundsIn(nullptr);
  int hidden = 0;
  for (const Ref<LoadoutCurve>& curve : popup->Curves()) {
    const Rect end = curve->targetBanner()->CurveConnectorLeft()->BoundsIn(nullptr);
    if (end.YMax() >= shown.YMin()) continue;
    ++hidden;
    EXPECT_LE(curve->Curve()->GetColor().a, 0) << fmt::format("{}", end);
  }
  EXPECT_GT(hidden, 0);
}

using LoadoutInTheLevel = test::EngineTest;

// The popup's focus shows in the level's states, beside the loadout's own, which stays on.
TEST_F(LoadoutInTheLevel, ThePopupsFocusSwitchesItsStateBesideTheLoadouts) {
  Profile::GameInit();
  Make<UIManager>();
  Scenes::Load("IslandGameplay");
  RunFrames();
  const Ref<IslandGameplayManager> manager = FindFirst<IslandGameplayManager>(Inactive::Include);
  const Ref<LoadoutReplacePopup> popup = FindFirst<LoadoutReplacePopup>(Inactive::Include);
  ASSERT_TRUE(manager && manager->states && popup && popup->activeState);
  manager->states->loadout->SetActive(true);
  EXPECT_FALSE(popup->activeState->IsActive());
  popup->OnGainedFocus();
  EXPECT_TRUE(popup->activeState->IsActive());
  EXPECT_TRUE(manager->states->loadout->IsActive());
  popup->OnLostFocus();
  EXPECT_FALSE(popup->activeState->IsActive());
  EXPECT_TRUE(manager->states->loadout->IsActive());
  manager->states->root->SetActive(false);
}

// A pause asked for behind the loading card holds once the level is on. The loadout that opens
// then waits under the pause menu, which keeps the focus and so the way to resume or leave, and
// comes with the resume.
TEST_F(LoadoutInTheLevel, ALoadoutThatBeginsUnderAPauseOpensWithTheResume) {
  Profile::GameInit();
  const Ref<UIManager> menus = Make<UIManager>();
  Scenes::Load("IslandGameplay");
  RunFrames();
  const Ref<IslandGameplayManager> manager = FindFirst<IslandGameplayManager>(Inactive::Include);
  const Ref<LoadoutUI> loadout = FindFirst<LoadoutUI>(Inactive::Include);
  const Ref<PauseMenu> pause = FindFirst<PauseMenu>(Inactive::Include);
  ASSERT_TRUE(manager && manager->states && manager->levelPauser && loadout && pause);
  manager->levelPauser->SetPause(true, false);
  RunFrames();
  ASSERT_TRUE(pause->IsFocussed());
  manager->states->loadout->SetActive(true);
  RunFrames();
  EXPECT_FALSE(loadout->IsOpen());
  EXPECT_TRUE(pause->IsFocussed());
  EXPECT_EQ(menus->MenuStack().back(), pause);
  manager->levelPauser->SetPause(false, false);
  RunFrames();
  EXPECT_FALSE(pause->IsOpen());
  EXPECT_TRUE(loadout->IsFocussed());
  // Paused again at the loadout, the pause menu stands over it, and the resume leads back to it.
  manager->levelPauser->SetPause(true, false);
  RunFrames();
  EXPECT_TRUE(pause->IsFocussed());
  EXPECT_TRUE(loadout->IsOpen());
  manager->levelPauser->SetPause(false, false);
  RunFrames();
  EXPECT_TRUE(loadout->IsFocussed());
  manager->states->root->SetActive(false);
}

}  // namespace
}  // namespace skerwind
