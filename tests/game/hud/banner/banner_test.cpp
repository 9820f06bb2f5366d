/*
 * Exercises the squad banners from spawn to wipe: selection opening and closing them, the row of
 * ability buttons inside, the pad's steps through that row, and how it all looks and what it costs
 * per frame. Squads are handed to the banner manager by OnSquadSpawned, and a selection change
 * then opens the banner made for that squad, whose buttons follow the abilities the squad had when
 * it spawned. A press or a pad selection first focuses an ability, and a second one confirms it.
 * That hold lives in ConfirmButton's current value, which is shared by all buttons and outlives a
 * test. Tests that need abilities must therefore add them before the squad is announced, and
 * frames must run before the visuals are read.
 */
#include <gmock/gmock.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/window/gl_surface.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/abilities/active_ability_button.h"
#include "game/hud/abilities/active_ability_button_container.h"
#include "game/hud/abilities/active_ability_button_visual.h"
#include "game/hud/abilities/active_ability_ui_controller.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/island/squad_banner_manager.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/level_squad_link.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/platform/lights/squad_light.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/uikit/animators/masked_sprite_animated.h"
#include "game/uikit/graphics/banner_polygon.h"
#include "support/allocation_count.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {

/// Acts at once when confirmed; `shown` false keeps its button hidden, as the pad's move is
/// without a pad.
class BannerTestAbility : public ActiveAbility {
 public:
  REFLECT(BannerTestAbility, ActiveAbility);

  // No target is asked for, so confirming spends a charge within the same call and tests can check
  // the count right after a press.
  void OnConfirmed() override { OnActivated(); }
  bool CanDisplay() const override { return shown; }

  bool shown = true;
};
DECLARE(BannerTestAbility) { FIELDS(shown); }

namespace {

using testing::ElementsAre;

/// The hub with the level's banners, as the scene has them, and squads made on demand.
class BannerTest : public ::test::EngineTest {
 protected:
  // The hub is woken last, when its gameplay manager is set and the banners already hang below it.
  void SetUp() override {
    hub = Make<IslandUIManager>();
    hub->gameplay = Make<IslandGameplayManager>();
    const Ref<SceneObject> banners = Instantiate(Assets::FindTemplate("SquadBanners"));
    banners->transform->SetParent(hub->transform);
    manager = banners->GetComponent<SquadBannerManager>();
    hub->OnGameAwake();
  }
  // The current confirm is static, so a focus left by one test would otherwise still be held when
  // the next one starts.
  void TearDown() override { ConfirmButton::SetCurrent({}); }

  // The length of `charges` sets how many abilities the squad gets, and none is the default.
  // `shown` may be shorter, and whatever it doesn't cover is shown: charges {2, 0, 12} alone give
  // three shown abilities. `abilities`, if given, receives them in row order.
  Ref<EnglishSquad> MakeSquad(std::vector<Ref<ActiveAbility>>* abilities = nullptr,
                              std::vector<int> charges = {}, std::vector<bool> shown = {}) {
    const Ref<EnglishSquad> squad = Make<EnglishSquad>();
    squad->upgradeManager = Make<SquadUpgradeManager>(squad->transform);
    squad->pather = squad->upgradeManager->sceneObject->AddComponent<EnglishPatherSquad>();
    squad->hero = std::make_shared<HeroDefinition>();
    // The counter starts at 0 for each test because the fixture is built anew, so the first squad
    // is always HEROES/NAME_0.
    squad->hero->nameTerm = fmt::format("HEROES/NAME_{}", squads++);
    squad->hero->SetColor(Color(0.2f, 0.4f, 0.8f));
    squad->Setup();
    squad->stateRoot->SetActive(true);
    for (size_t i = 0; i < charges.size(); ++i) {
      const Ref<BannerTestAbility> made = Make<BannerTestAbility>();
      made->sceneObject->SetName(fmt::format("Ability{}", i));
      made->_chargesPerIsland = charges[i];
      made->_cooldownPeriod = 10;
      made->shown = i < shown.size() ? shown[i] : true;
      made->sceneObject->SetActive(false);
      // The ability that AddUpgrade returns is the one the tests look at and change, not `made`,
      // which only carries the settings in.
      const Ref<ActiveAbility> ability =
          squad->upgradeManager->AddUpgrade(made.As<UpgradeComponent>(), 1).As<ActiveAbility>();
      if (abilities) abilities->push_back(ability);
    }
    // Announced last, so that the banner's row is built with the upgrades already in place. The
    // manager refuses a squad that has a banner, so a test may only announce it again after a
    // wipe.
    manager->OnSquadSpawned(squad);
    return squad;
  }

  // The squad must have a banner at this point, because the result of BannerOf is used without a
  // check.
  Ref<ActiveAbilityButtonContainer> RowOf(const Ref<EnglishSquad>& squad) const {
    return manager->BannerOf(squad)->abilityButtons;
  }
  static Ref<ActiveAbilityUIController> ControllerOf(const Ref<ActiveAbilityButtonContainer>& row) {
    return row->GetComponent<ActiveAbilityUIController>();
  }

  Ref<IslandUIManager> hub;
  Ref<SquadBannerManager> manager;
  int squads = 0;
};

TEST_F(BannerTest, ABannerForEachSpawnedSquadOpensWithItsSelectionAndLightsItsColour) {
  EXPECT_EQ(manager->Pool().Capacity(), SquadBannerManager::kPoolSize);
  const Ref<EnglishSquad> a = MakeSquad(), b = MakeSquad();
  const Ref<SquadSelectedBanner> bannerA = manager->BannerOf(a), bannerB = manager->BannerOf(b);
  ASSERT_TRUE(bannerA && bannerB);
  EXPECT_EQ(bannerA->nameText->Term(), "HEROES/NAME_0");
  // A spawn only prepares the banner; it stays switched off until its squad is selected.
  EXPECT_FALSE(bannerA->sceneObject->IsActiveSelf());
  EXPECT_THROW(manager->OnSquadSpawned(a), std::invalid_argument);

  // One list takes the events of both banners, so the check below covers their order across
  // banners: A has to close before B opens.
  std::vector<std::string> events;
  bannerA->onOpen.Add(bannerA, [&] { events.push_back("A open"); });
  bannerA->onClose.Add(bannerA, [&] { events.push_back("A close"); });
  bannerB->onOpen.Add(bannerB, [&] { events.push_back("B open"); });
  bannerB->onClose.Add(bannerB, [&] { events.push_back("B close"); });
  manager->OnSquadSelectionChanged(a);
  EXPECT_TRUE(bannerA->sceneObject->IsActiveSelf());
  EXPECT_TRUE(manager->squadLight->isDisplayed);
  manager->OnSquadSelectionChanged(b);
  // Drawn over the one that fades out.
  EXPECT_GT(bannerB->transform->SiblingIndex(), bannerA->transform->SiblingIndex());
  // An empty reference stands for no selection, which closes the open banner and puts the light
  // out.
  manager->OnSquadSelectionChanged({});
  EXPECT_THAT(events, ElementsAre("A open", "A close", "B open", "B close"));
  EXPECT_FALSE(manager->squadLight->isDisplayed);
  // Closing is a fade, so the banner is switched off only after some time has passed, not in the
  // call that deselects it.
  RunFor(1);
  EXPECT_FALSE(bannerB->sceneObject->IsActiveSelf());

  // A squad that dies keeps its banner until the wipe.
  Destroy(a->sceneObject);
  RunFrames(1);
  EXPECT_EQ(manager->Pool().InUse().size(), 2u);
  manager->OnWipe({});
  EXPECT_TRUE(manager->Pool().InUse().empty());
  EXPECT_EQ(bannerB->sceneObject->Name(), "[Unused]");
}

// A player can pick a squad in the frames it is still coming ashore, before its banner is made.
TEST_F(BannerTest, ASquadPickedBeforeItsBannerIsMadeOpensNoneAndLaterOnesStillOpen) {
  // Made directly and not through MakeSquad, so the manager was never told of this squad and has
  // no banner for it.
  const Ref<EnglishSquad> landing = Make<EnglishSquad>();
  EXPECT_NO_THROW(manager->OnSquadSelectionChanged(landing));
  EXPECT_FALSE(manager->OpenBanner());
  EXPECT_FALSE(manager->squadLight->isDisplayed);
  const Ref<EnglishSquad> ashore = MakeSquad();
  manager->OnSquadSelectionChanged(ashore);
  EXPECT_EQ(manager->OpenBanner(), manager->BannerOf(ashore));
}

TEST_F(BannerTest, TheNextLevelsFirstSelectionClosesTheBannerOpenAtTheWipe) {
  const Ref<EnglishSquad> a = MakeSquad();
  manager->OnSquadSelectionChanged(a);
  const Ref<SquadSelectedBanner> old = manager->BannerOf(a);
  manager->OnWipe({});
  int closes = 0;
  // Counting starts after the wipe, so a close during the wipe would not be seen here. The single
  // close expected below has to come from the next selection.
  old->onClose.Add(old, [&] { ++closes; });
  const Ref<EnglishSquad> next = MakeSquad();
  manager->OnSquadSelectionChanged(next);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(manager->squadLight->isDisplayed);
  EXPECT_EQ(manager->OpenBanner(), manager->BannerOf(next));
}

TEST_F(BannerTest, TheRowHoldsAButtonForEachAbilityInOrderAndShowsItsCharges) {
  std::vector<Ref<ActiveAbility>> abilities;
  // Three kinds of count: a small one, none at all, and one with two digits. An ability with 0
  // charges per island has no bubble but can still be set off, as the cooldown part below does
  // with it.
  const Ref<EnglishSquad> squad = MakeSquad(&abilities, {2, 0, 12});
  const Ref<ActiveAbilityButtonContainer> row = RowOf(squad);
  ASSERT_EQ(row->buttons().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row->buttons()[i]->activeAbility(), abilities[i]);
  manager->OnSquadSelectionChanged(squad);
  RunFrames(1);

  struct Case {
    int button;
    bool bubble;
    std::string text;
  };
  const auto visual = [&](int i) {
    return row->buttons()[i]->GetComponent<ActiveAbilityButtonVisual>();
  };
  for (const Case& c : {Case{0, true, "X2"}, Case{1, false, ""}, Case{2, true, "X12"}}) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(visual(c.button)->chargesRemainBubble->IsActiveSelf(), c.bubble);
    if (c.bubble) EXPECT_EQ(visual(c.button)->chargesRemainText->GetText(), c.text);
  }
  // Running out differs from having no limit: the bubble's text turns to a dash, while an ability
  // set up with 0 charges shows no bubble.
  abilities[0]->_chargesRemaining = 0;
  RunFrames(1);
  EXPECT_EQ(visual(0)->chargesRemainText->GetText(), "-");

  // The face fills as the cooldown runs, and is whole when there is none.
  abilities[1]->OnConfirmed();
  Time::SetScale(1);
  // The expected fill of 0.5 is 5 out of the period of 10, so each of the 150 passes advances the
  // cooldown by a thirtieth. The squad's states are stepped by hand here, after each frame.
  for (int i = 0; i < 150; ++i) {
    RunFrames(1);
    squad->stateRoot.Update();
  }
  // The loop ends on a state update, so one more frame is needed for the button to show the last
  // step.
  RunFrames(1);
  const Ref<MaskedSprite> face = visual(1)->maskedSpriteAnimated->maskedSprite();
  EXPECT_NEAR(face->radial(), 0.5f, 0.02f);
  // With a period of 0 there is no fraction to take, and the face has to come out full.
  abilities[1]->_cooldownPeriod = 0;
  abilities[1]->cooldown->SetActive(false);
  RunFrames(1);
  EXPECT_FLOAT_EQ(face->radial(), 1);
}

TEST_F(BannerTest, ThePadStepsRoundTheShownButtonsAndTogglesThemByPlace) {
  ::test::PostedSounds sounds;
  // The second stays hidden, as the pad's move does without a pad.
  const Ref<EnglishSquad> squad = MakeSquad(nullptr, {0, 0, 0, 0}, {true, false, true, true});
  const Ref<ActiveAbilityButtonContainer> row = RowOf(squad);
  manager->OnSquadSelectionChanged(squad);
  RunFrames(1);
  EXPECT_FALSE(row->buttons()[1]->sceneObject->IsActiveSelf());

  // Without a focus a step gives it to the first.
  row->Navigate(1);
  EXPECT_EQ(row->GetActiveButtonIdx(), 0);
  struct Step {
    float direction;
    int lands;
  };
  // Starting from 0 with button 1 hidden, steps forward land on 2, 3 and then wrap to 0; steps
  // back wrap to 3, then reach 2 and skip the hidden one to 0.
  for (const Step& s :
       {Step{1, 2}, Step{1, 3}, Step{1, 0}, Step{-1, 3}, Step{-1, 2}, Step{-1, 0}}) {
    row->Navigate(s.direction);
    EXPECT_EQ(row->GetActiveButtonIdx(), s.lands) << s.direction;
  }
  // Places count the shown buttons: the second is the third in the row.
  row->Select(1);
  EXPECT_EQ(row->GetActiveButtonIdx(), 2);
  // Selecting the focused place again lets go of it, and -1 means that no button has the focus.
  row->Select(1);
  EXPECT_EQ(row->GetActiveButtonIdx(), -1);
  // Empties the record of the sounds made so far, so that only those of the next selection are
  // compared.
  sounds.Take();
  // Three buttons are shown, so the places are 0 to 2 and 3 is one past the end. It is refused
  // with the error sound and leaves nothing focused.
  row->Select(3);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  EXPECT_EQ(row->GetActiveButtonIdx(), -1);

  // With one shown button a step stays put.
  const Ref<EnglishSquad> lone = MakeSquad(nullptr, {0, 0}, {false, true});
  const Ref<ActiveAbilityButtonContainer> loneRow = RowOf(lone);
  manager->OnSquadSelectionChanged(lone);
  RunFrames(1);
  // Place 0 is the only shown button, which is index 1 in the row. The step back wraps round to
  // the same button.
  loneRow->Select(0);
  loneRow->Navigate(-1);
  EXPECT_EQ(loneRow->GetActiveButtonIdx(), 1);
}

TEST_F(BannerTest, ThePadsMoveButtonHidesWithoutAPadYetTakesTheDefaultFocus) {
  std::vector<Ref<ActiveAbility>> abilities;
  const Ref<EnglishSquad> squad = MakeSquad(&abilities, {2});
  squad->upgradeManager->AddUpgrade(Assets::FindTemplate("Ability_JoystickMove"), 1);
  squad->upgradeManager->AddUpgrade(Assets::FindTemplate("Ability_Evacuate"), 1);
  // The banner was made before these two upgrades were added. Wiping and announcing the squad
  // again rebuilds the row with all three: the test ability at 0, the move at 1 and the evacuation
  // at 2.
  manager->OnWipe({});
  manager->OnSquadSpawned(squad);
  const Ref<ActiveAbilityButtonContainer> row = RowOf(squad);
  ASSERT_EQ(row->buttons().size(), 3u);
  ASSERT_TRUE(row->moveButton);
  EXPECT_EQ(row->moveButton, row->buttons()[1]);
  manager->OnSquadSelectionChanged(squad);
  RunFrames(1);
  // The mouse is in use: the move button is hidden, and the second place is the third button.
  EXPECT_FALSE(row->moveButton->sceneObject->IsActiveSelf());
  row->Select(1);
  EXPECT_EQ(row->GetActiveButtonIdx(), 2);
  // Drops the hold on the third button, so that the focus found below can only come from
  // FocusDefault.
  ConfirmButton::SetCurrent({});
  // Only the pad asks for the default, and with a pad the move button shows.
  row->FocusDefault();
  EXPECT_EQ(row->GetActiveButton(), row->moveButton);
}

TEST_F(BannerTest, AClosingBannersPadControllerNoLongerActs) {
  const Ref<EnglishSquad> a = MakeSquad(nullptr, {0, 0}), b = MakeSquad(nullptr, {0, 0});
  manager->OnSquadSelectionChanged(a);
  // No frame runs between the two selections, so the first banner has had no time to finish its
  // fade.
  manager->OnSquadSelectionChanged(b);
  // The old banner still fades out, switched on, while the new one opens.
  ASSERT_TRUE(manager->BannerOf(a)->sceneObject->IsActiveSelf());
  for (const auto& [row, acts] : {std::pair{RowOf(a), false}, std::pair{RowOf(b), true}}) {
    const Ref<ActiveAbilityUIController> controller = ControllerOf(row);
    EXPECT_EQ(controller->Acts(), acts);
    // On the acting row this focuses index 1, and the step forward then wraps to 0, the value
    // expected below. On the closing row both calls must leave the focus at -1.
    controller->OnSelectAbility(1);
    controller->OnNavigate(1);
  }
  EXPECT_EQ(RowOf(a)->GetActiveButtonIdx(), -1);
  // The ability's own focus state is checked as well, since the index alone would not show a focus
  // left on in the ability.
  EXPECT_FALSE(RowOf(a)->buttons()[1]->activeAbility()->focus->IsActive());
  EXPECT_EQ(RowOf(b)->GetActiveButtonIdx(), 0);
}

TEST_F(BannerTest, TheHintJumpsAtEveryStepAndSlidesBackOnRealTime) {
  const Ref<EnglishSquad> squad = MakeSquad(nullptr, {0, 0});
  manager->OnSquadSelectionChanged(squad);
  const Ref<ActiveAbilityUIController> controller = ControllerOf(RowOf(squad));
  // Game time stands still, so a slide driven by it would never move; the hint has to follow real
  // time.
  Time::SetScale(0);
  controller->OnNavigate(-0.5f);
  EXPECT_FLOAT_EQ(controller->dpadPromptAnim->LocalPosition().x, -3);
  RunFor(0.1f);
  // The hint has gone from -3 to -1 in the first tenth of a second. At that pace the second tenth
  // would carry it to 1, so the exact 0 below shows that it stops at rest.
  EXPECT_NEAR(controller->dpadPromptAnim->LocalPosition().x, -1, 1e-3f);
  RunFor(0.1f);
  EXPECT_FLOAT_EQ(controller->dpadPromptAnim->LocalPosition().x, 0);
  Time::SetScale(1);

  // The hint shows only for a pad in the Classic layout; the mouse is in use here.
  Profile::userSettings = std::make_shared<UserSettings>();
  controller->UpdateDpadVisibility();
  EXPECT_FALSE(controller->dpadPrompt->IsActiveSelf());
  // The settings are static too, so they are put back for the tests that follow.
  Profile::userSettings = nullptr;
}

TEST_F(BannerTest, AConfirmOnAnUnavailableAbilityOnlyLetsGo) {
  ::test::PostedSounds sounds;
  std::vector<Ref<ActiveAbility>> abilities;
  const Ref<EnglishSquad> squad = MakeSquad(&abilities, {1});
  manager->OnSquadSelectionChanged(squad);
  RunFrames(1);
  const Ref<ActiveAbilityButton> button = RowOf(squad)->buttons()[0];
  // Calls the receiver's click handler directly, as a click on the button would.
  const auto press = [&] { button->GetComponent<UIPointerReceiver>()->onClick({}, {}); };
  press();
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/SelectAbility"));
  EXPECT_TRUE(abilities[0]->focus->IsActive());
  // The second press confirms and spends the only charge, 1 to 0.
  press();
  EXPECT_EQ(abilities[0]->chargesRemaining(), 0);
  // The ability is now spent. The third press focuses it again and the fourth has nothing to set
  // off: it releases the focus without an error sound, and the count stays at 0 and does not drop
  // below.
  press();
  press();
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_THAT(sounds.Take(), testing::Not(testing::Contains("UI/InGame/Error")));
  EXPECT_EQ(abilities[0]->chargesRemaining(), 0);
}

TEST_F(BannerTest, ThePadsSelectButtonSetsOffAnAbilityThatHasNoCursorOfItsOwn) {
  std::vector<Ref<ActiveAbility>> abilities;
  const Ref<EnglishSquad> squad = MakeSquad(&abilities, {2});
  manager->OnSquadSelectionChanged(squad);
  RunFrames(1);
  const Ref<ActiveAbilityButton> button = RowOf(squad)->buttons()[0];
  // The button is given its cursor manager by hand, and focusing it by the pad then puts a cursor
  // on that manager's stack.
  const Ref<CursorManager> cursors = Make<CursorManager>();
  button->cursorManager = cursors;
  // Focused by the pad, the select button is its second press; then it lets go.
  RowOf(squad)->Select(0);
  CursorManager::IJoystickCursor* pad = cursors->JoystickCursor();
  ASSERT_TRUE(pad);
  // Takes the charges from 2 to 1, releases the focus and removes the cursor again.
  pad->OnSelectButtonDown();
  EXPECT_EQ(abilities[0]->chargesRemaining(), 1);
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  EXPECT_FALSE(cursors->JoystickCursor());
  // Cooling down, there is nothing to set off: the stack stays empty.
  RowOf(squad)->Select(0);
  // No frame has run since the ability went off, so it is still cooling down. It can be focused
  // all the same, only without a cursor.
  EXPECT_TRUE(button->HasFocus());
  EXPECT_FALSE(cursors->JoystickCursor());
}

TEST_F(BannerTest, TheLevelsDeselectSeesAnAbilityButtonsHoldAndDropsIt) {
  const Ref<EnglishSquad> squad = MakeSquad(nullptr, {0});
  const Ref<LevelSquadLink> link = Make<LevelSquadLink>();
  // The hold is set directly, without a press, because the link only looks at who holds the
  // confirm.
  ConfirmButton::SetCurrent(RowOf(squad)->buttons()[0]);
  EXPECT_TRUE(link->AbilityConfirmPending());
  link->ClearAbilityConfirm();
  EXPECT_FALSE(ConfirmButton::CurrentConfirmMono());
  // The move confirmer's hold, or anyone else's, is not an ability's.
  ConfirmButton::SetCurrent(Make<UIPointerReceiver>());
  EXPECT_FALSE(link->AbilityConfirmPending());
}

TEST_F(BannerTest, ASteadyFrameOfABannerWithItsButtonsAndTwoNoticesAllocatesNothing) {
  // Without a working count every difference below would be 0 and the test would pass without
  // measuring anything.
  ASSERT_TRUE(test::CountsAllocations()) << "the sanitizer's allocator took no counting hook";
  std::vector<Ref<ActiveAbility>> abilities;
  const Ref<EnglishSquad> squad = MakeSquad(&abilities, {2, 0, 1, 0});
  // The row now covers the different looks of a button: charges left, no bubble, and the dash of a
  // spent ability.
  abilities[2]->_chargesRemaining = 0;
  const Ref<IslandUINotificationManager> notices =
      Instantiate(Assets::FindTemplate("NotificationStack"))
          ->GetComponent<IslandUINotificationManager>();
  notices->OnAwake({});
  // Drawn too, where the graphics device can be had; its first frames make shaders and meshes.
  // Where the count also sees the driver's own allocations, only the interface's frames are
  // counted.
  const bool draw = !test::CountsLibraryAllocations();
  OpenOffScreenDevice();
  // Runs the frames and returns how far the count rose meanwhile. Calls whose result is dropped
  // are warm-ups, which keep allocations made on first use out of the measured 30 frames.
  const auto allocationsOver = [&](int frames) {
    const long before = test::AllocationCount();
    for (int frame = 0; frame < frames; ++frame) {
      RunFrames(1);
      if (draw) Graphics::DrawFrame();
    }
    return test::AllocationCount() - before;
  };
  allocationsOver(10);
  EXPECT_EQ(allocationsOver(30), 0) << "with the interface at rest and hidden";

  manager->OnSquadSelectionChanged(squad);
  ConfirmButton::SetCurrent(RowOf(squad)->buttons()[1]);
  notices->PostMessage("UI/GAMEPLAY/WAVES/FINAL", IslandUINotification::Priority::WaveIncoming, 0);
  notices->PostMessage("UPGRADES/COMMON/TOOLTIPS/COOLDOWN",
                       IslandUINotification::Priority::ActiveAbility, 0);
  // Everything fades in, the tooltip opens and the layouts settle.
  RunFor(2);
  allocationsOver(10);
  EXPECT_EQ(allocationsOver(30), 0) << "with the banner open";
  // Finding no allocations would say little about drawing if nothing had been drawn.
  if (draw) EXPECT_GT(Graphics::Counts().drawCalls, 0) << "and drawn";

  // A cooldown redraws its button's face every frame.
  abilities[3]->_cooldownPeriod = 100;
  // A period of 100 far outlasts the 10 warm-up and 30 measured frames, so the button cools down
  // throughout.
  abilities[3]->OnConfirmed();
  ASSERT_TRUE(abilities[3]->isCoolingDown());
  allocationsOver(10);
  const Ref<MaskedSprite> face =
      RowOf(squad)->buttons()[3]->visual->maskedSpriteAnimated->maskedSprite();
  const float fill = face->radial();
  EXPECT_EQ(allocationsOver(30), 0) << "with a button cooling down";
  // The fill has to have grown during the measured frames, which proves that the face was really
  // being redrawn while nothing was allocated.
  EXPECT_GT(face->radial(), fill);
}

// The selected hero's banner slides up from below the screen's foot and comes to rest whole on a
// desktop's window and on a large screen alike, its portrait, pennant and ability buttons all in.
TEST_F(BannerTest, AnOpenedBannerComesToRestWholeOnScreenAtEachDesktopSize) {
  const Ref<EnglishSquad> squad = MakeSquad(nullptr, {0, 0});
  const Ref<SquadSelectedBanner> banner = manager->BannerOf(squad);
  for (const Vec2Int& screen : {Vec2Int(1280, 720), Vec2Int(2560, 1440)}) {
    SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
    Screen::ReportSize(screen, false);
    Canvas::FitAllToScreen();
    // The previous round ended with the banner closed, so each size sees it open and slide in
    // anew.
    manager->OnSquadSelectionChanged(squad);
    RunFor(1);
    // Brings the canvases up to date before the bounds are read.
    Canvas::UpdateAll();
    const auto onScreen = [&](const Ref<Transform>& element, std::string_view what) {
      // A failed assertion leaves only this lambda, so the remaining elements are still checked.
      ASSERT_TRUE(element && element->sceneObject->IsActiveInHierarchy()) << what;
      const Rect at = element.As<RectTransform>()->BoundsIn(nullptr);
      SCOPED_TRACE(fmt::format("{} at {}", what, at));
      // An element collapsed to nothing could lie within the edges and pass the checks below, so
      // it must have an area.
      EXPECT_GT(at.width * at.height, 0);
      constexpr float kLeeway = 0.01f;
      EXPECT_GE(at.XMin(), -kLeeway);
      EXPECT_GE(at.YMin(), -kLeeway);
      EXPECT_LE(at.XMax(), screen.x + kLeeway);
      EXPECT_LE(at.YMax(), screen.y + kLeeway);
    };
    onScreen(banner->transform, "the banner");
    onScreen(banner->portrait->transform, "the portrait");
    onScreen(banner->bannerImage->transform, "the pennant");
    // With no buttons the loop below would check nothing and still pass.
    ASSERT_EQ(RowOf(squad)->buttons().size(), 2u);
    for (const Ref<ActiveAbilityButton>& button : RowOf(squad)->buttons())
      onScreen(button->transform, "an ability button");
    manager->OnSquadSelectionChanged({});
    RunFor(1);
  }
  // The screen size is shared by all tests, so the default is restored for the next one.
  Screen::ReportSize(Screen::kDefaultSize, false);
  Canvas::FitAllToScreen();
}

}  // namespace
}  // namespace skerwind
