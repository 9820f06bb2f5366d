/*
 * Drives the campaign map screen's widgets directly and checks their state, texts, sounds and
 * sizes. The fixture makes a real campaign, puts two recruited heroes at the front of its save,
 * then wakes the screen's parts, binds them to the campaign and switches the screen on, in that
 * order. The tests then change the shared save, camera or window and either call a widget or run
 * frames so that it can catch up. Sounds are read as a log that each reading empties, so a test
 * that compares them exactly must first drop what its setup posted.
 */
#include <gmock/gmock.h>

#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/screen/campaign_map_game_over_header.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/campaign/screen/campaign_map_next_turn_display.h"
#include "game/campaign/screen/campaign_map_options.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/heroes/hero_definition.h"
#include "game/input/menus/ui_interactable.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/uikit/menus/modal_overlay.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Display = CampaignMapNextTurnDisplay;

/// The map's screen from its template over a campaign as a new game makes it, with a camera
/// looking down on the start of the map. Its scene, which the game loads, is not there.
class CampaignMapWidgetsTest : public test::EngineTest {
 protected:
  CampaignMapWidgetsTest() {
    Spawn("extends: MenuSystem")
        ->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)
        ->OnGameAwake();
    maker.Make(5, Difficulty::Normal);
    manager = CampaignManager::Instance();
    campaign = manager->GetCampaign();
    save = campaign->CampaignSave();
    // The two commanders that a new game brings along.
    for (int id = 0; id < 2; ++id) {
      auto hero = std::make_shared<HeroDefinition>(100 + id);
      hero->recruited = true;
      // Inserting at begin() + id keeps ids 100 and 101 as the first two entries, ahead of
      // whatever heroes the save already holds. Tests rely on this when they take heroes.front()
      // as a recruited commander.
      save->heroes.insert(save->heroes.begin() + id, hero);
    }
    // The same record as the save member, not a copy, so what a test writes to the save is also
    // what code reading the profile sees.
    Profile::campaign = save;
    camera = Make<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 32;
    camera->transform->SetPosition(Vec3(campaign->StartLevel()->transform->Position().x, 0, -20));

    screen = Spawn("extends: CampaignMapScreen");
    map = screen->GetComponent<CampaignMapUI>();
    // Set before the parts wake and before the first frame, because the click areas are sized from
    // this camera's view.
    map->nodes->cameraRef = camera;
    // Both passes ask for inactive objects too, since they run before the SetActive(true) below
    // and some parts may still be off. Waking comes first, so a part is set up by the time it is
    // handed the campaign.
    for (const Ref<IGameSetup>& part :
         screen->GetComponentsInChildren<IGameSetup>(Inactive::Include))
      part->OnGameAwake();
    for (const Ref<CampaignManager::INewCampaign>& part :
         screen->GetComponentsInChildren<CampaignManager::INewCampaign>(Inactive::Include))
      part->OnNewCampaign(*manager, *campaign);
    screen->SetActive(true);
    RunFrames(2);
    // Drops whatever the opening of the screen posted, so that a test's first Take holds only its
    // own sounds.
    sounds.Take();
  }
  // The pool, the profile's campaign and the screen size are static and would outlive the fixture.
  // The size matters after the test that reports a 640 by 360 window.
  ~CampaignMapWidgetsTest() override {
    ModalOverlayPool::pool = {};
    Profile::campaign = nullptr;
    Screen::ReportSize(Screen::kDefaultSize, false);
  }

  /// Every recruited hero has fought this many times in this turn.
  void Fought(int times) {
    for (const Shared<HeroDefinition>& hero : save->heroes)
      if (hero->recruited) hero->timesUsedThisTurn = static_cast<uint8_t>(times);
  }

  lab::CampaignMaker maker;
  Ref<CampaignManager> manager;
  Ref<Campaign> campaign;
  Shared<CampaignSave> save;
  Ref<Camera> camera;
  Ref<SceneObject> screen;
  Ref<CampaignMapUI> map;
  test::PostedSounds sounds;
};

TEST_F(CampaignMapWidgetsTest, TheHeaderNamesEachReasonForADefeatAndRefusesTheOthers) {
  const struct {
    GameOverReason reason;
    const char* term;
  } cases[] = {{GameOverReason::AllDead, "GAME_OVER/REASON/NO_COMMANDERS"},
               {GameOverReason::VikingFrontier, "GAME_OVER/REASON/VIKING_FRONTIER"},
               {GameOverReason::NoLevels, "GAME_OVER/REASON/NO_LEVELS"}};
  const Ref<CampaignMapGameOverHeader> header = map->gameOverHeader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    header->SetReason(c.reason);
    EXPECT_EQ(header->reason->GetComponentInChildren<Localize>()->Term(), c.term);
    EXPECT_TRUE(header->gameOver->IsActiveSelf());
    EXPECT_FALSE(header->victory->IsActiveSelf());
  }
  // Won has no term even though SetReason accepts it just below, so SetReason must not look one up
  // for a victory.
  for (const GameOverReason none : {GameOverReason::None, GameOverReason::Won})
    EXPECT_THROW(CampaignMapGameOverHeader::GetReasonTerm(none), std::logic_error);
  // A victory shows its own title and keeps the last reason's words as they were.
  header->SetReason(GameOverReason::Won);
  EXPECT_TRUE(header->victory->IsActiveSelf());
  EXPECT_FALSE(header->gameOver->IsActiveSelf());
}

TEST_F(CampaignMapWidgetsTest, OnlyALostCampaignTakesTheIslandsAwayFromThePointer) {
  // The victory goes first because the defeat switches the nodes off, and nothing here switches
  // them on again.
  map->onGameOver(GameOverReason::Won);
  EXPECT_TRUE(map->nodes->sceneObject->IsActiveSelf());
  map->onGameOver(GameOverReason::AllDead);
  EXPECT_FALSE(map->nodes->sceneObject->IsActiveSelf());
}

TEST_F(CampaignMapWidgetsTest, TheOptionsNeitherOpenAndCloseInOneFrameNorOfferAChurchThatIsNot) {
  const Ref<CampaignMapOptions> options = map->optionsMenu;
  map->Options();
  // Comes in the same frame as the opening, so it is ignored and the menu stays open. After a
  // frame the close takes effect, and then it is the reopening in that same frame that is ignored.
  options->CloseMenu();
  EXPECT_TRUE(options->IsOpen());
  RunFrames();
  options->CloseMenu();
  options->OpenMenu();
  EXPECT_FALSE(options->IsOpen());

  save->hasCheckpoint = false;
  EXPECT_FALSE(CampaignMapOptions::HasCheckpoint());
  save->hasCheckpoint = true;
  EXPECT_TRUE(CampaignMapOptions::HasCheckpoint());
}

TEST_F(CampaignMapWidgetsTest, TheFirstPressOfNextTurnWarnsWhileCommandersCanStillFight) {
  const Ref<Display> display = map->nextTurnDisplay;
  // Nobody has fought: the button is refused, and a press on it says why.
  Fought(0);
  // Gaining focus is what brings the button's disabled state up to date here, so it is called
  // again below once the heroes have changed.
  map->OnGainedFocus();
  EXPECT_TRUE(map->nextTurnClickable->Disabled());
  map->nextTurnClickable->onClickFailed();
  EXPECT_EQ(display->state, Display::State::AllAvailable);
  EXPECT_EQ(display->extraInfoText->Term(), display->nextTurnDenyTerm);

  // One of two has fought: the first press warns, the second ends the turn.
  save->heroes.front()->timesUsedThisTurn = save->heroes.front()->maxUsesPerTurn;
  // Still 2 with one commander spent, so this count is not the number who can still fight; the
  // label below shows both, as 1/2.
  ASSERT_EQ(save->GetNumAvailableHeroes(), 2);
  const int turn = save->turnCount;
  // Opening the warning does not recount the heroes, so the label has to be refreshed by hand
  // after the save is edited.
  display->UpdateHeroesDisplay();
  map->OnGainedFocus();
  EXPECT_FALSE(map->nextTurnClickable->Disabled());
  sounds.Take();
  map->HandleNextTurnButton();
  EXPECT_EQ(display->state, Display::State::SomeAvailable);
  EXPECT_EQ(display->extraInfoText->Term(), display->nextTurnConfirmTerm);
  EXPECT_EQ(display->heroesAvailableText->GetText(), "1/2");
  EXPECT_EQ(save->turnCount, turn);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/NotificationOn", "UI/InGame/Error"));
}

TEST_F(CampaignMapWidgetsTest, AnOpenWarningRestartsItsTimeAndClosesAloneAfterFiveSeconds) {
  const Ref<Display> display = map->nextTurnDisplay;
  // Closing a display that is already closed must post no sound.
  display->Close();
  EXPECT_THAT(sounds.Take(), IsEmpty());

  display->PromptHeroesAvailable();
  RunFor(4);
  EXPECT_EQ(display->state, Display::State::SomeAvailable);
  // Opened again, it has its five seconds anew, and keeps the count until the heroes change.
  display->heroesAvailableText->SetText("stale");
  display->PromptHeroesAvailable();
  EXPECT_EQ(display->heroesAvailableText->GetText(), "stale");
  // Eight seconds after the first prompt but only four after the second: without the restart the
  // warning would have closed at five. The next 1.5 seconds bring it to 5.5 since the second
  // prompt, past its limit.
  RunFor(4);
  EXPECT_EQ(display->state, Display::State::SomeAvailable);
  RunFor(1.5f);
  EXPECT_EQ(display->state, Display::State::Closed);
  // The repeated prompt sounds again although the warning was already up, while the single closing
  // sounds once.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/NotificationOn", "UI/InGame/NotificationOn",
                                         "UI/InGame/NotificationOff"));

  // A click on a level leaves the all-fatigued warning up, and closes the others.
  display->PromptAllHeroesFatigued();
  map->AnyMapClick();
  EXPECT_EQ(display->state, Display::State::AllFatigued);
  display->PromptHeroesAvailable();
  map->AnyMapClick();
  EXPECT_EQ(display->state, Display::State::Closed);
}

TEST_F(CampaignMapWidgetsTest, TheIslandsClickAreasFollowTheWindowAndTheViewInSize) {
  const Ref<LevelNode> start = campaign->StartLevel();
  const Ref<LevelNodeUIProxy> proxy = map->nodes->GetProxy(start);
  ASSERT_TRUE(proxy);
  const auto scale = [&] { return proxy->transform->LocalScale().x; };
  RunFrames();
  const float first = scale();
  EXPECT_GT(first, 0);
  // The proxy's width on screen is its island's reach, in pixels, however the view is set up.
  const auto onScreen = [&] {
    // Uses the world scale, which takes in the scales of the parents, whereas the local scale read
    // above is only the proxy's own part.
    return CampaignMapLevelNodes::kProxyPixels * proxy->transform->WorldScale().x;
  };
  const float reach =
      map->nodes->PixelsPerUnit() * start->OuterRadius() * CampaignMapLevelNodes::kRimShare;
  EXPECT_NEAR(onScreen(), reach, reach * 1e-3f);

  // Halving the size from 32 to 16 shows half as much world in the same window, so the island must
  // cover twice the pixels.
  camera->orthographicSize = 16;
  RunFrames();
  EXPECT_NEAR(onScreen(), 2 * reach, reach * 2e-3f);

  Screen::ReportSize({640, 360}, false);
  RunFrames(2);
  // Worked out afresh, because the new window changes the pixels per unit, and the earlier reach
  // no longer applies.
  const float small =
      map->nodes->PixelsPerUnit() * start->OuterRadius() * CampaignMapLevelNodes::kRimShare;
  EXPECT_NEAR(onScreen(), small, small * 2e-3f);
  EXPECT_NE(scale(), first);
}

}  // namespace
}  // namespace skerwind
