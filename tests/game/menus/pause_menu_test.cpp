/*
 * Plays real campaigns without drawing, presses keys or pad buttons, and checks what the pause
 * menu shows and whether the level is paused. Input goes in through the player's hands, game time
 * is then let run, and the state is read back from the menu and the level's managers. The fixture
 * brings a first level into play for the tests that need one campaign; the two tests that go on to
 * a second campaign build their own session and walk through the main menu. Each test ends by
 * finishing its session and expecting 0.
 */
#include "game/menus/pause/pause_menu.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/squads/player/squad_selector.h"
#include "game/uikit/menus/modal_overlay.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "lab/player.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// No loading screen instance counts as no card, so this is false both before one exists and after
// it has closed.
bool CardIsUp() {
  const Ref<LoadingScreen> card = LoadingScreen::Instance();
  return card && card->IsOpen();
}

/// The terms of the rows that show.
std::vector<std::string> Rows(const PauseMenu& menu) {
  std::vector<std::string> terms;
  // Searched without Inactive::Include, unlike the menu lookups, so hidden rows stay out. The
  // order found is the order the tests compare.
  for (const Ref<ButtonWidget>& button : menu.widgetParent->GetComponentsInChildren<ButtonWidget>())
    terms.push_back(button->localize->Term());
  return terms;
}

/// A new campaign's first level, in play.
struct PauseMenuTest : testing::Test {
  PauseMenuTest() : session({}, lab::GameSession::Drawing::Off), hands(session) {
    lab::StartCampaign(session, {.seed = 3});
    // Polled until it holds, so each pointer is tested before it is followed and the manager is
    // fetched anew at each try. Either Prepare or running counts as in play, but only once the
    // card is down.
    session.Until("the level", [this] {
      manager = IslandGameplayManager::Instance();
      return manager && manager->island() && manager->levelPauser && manager->states &&
             manager->states->running && !CardIsUp() &&
             (manager->states->Prepare->IsActive() || manager->states->running->IsActive());
    });
    // The menu is still closed here, so the search has to include inactive objects.
    menu = FindFirst<PauseMenu>(Inactive::Include);
  }

  // Must stay declared before hands, which is built from it: members are initialised in
  // declaration order and destroyed in reverse.
  lab::GameSession session;
  lab::Player hands;
  Ref<IslandGameplayManager> manager;
  Ref<PauseMenu> menu;
};

TEST_F(PauseMenuTest, PausingOpensItAndBackResumesOnTheFirstLevelOnlyTheMainMenuIsOffered) {
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->IsOpen());
  hands.Key(KeyCode::P);
  session.Wait(0.3f);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_TRUE(menu->IsFocussed());
  EXPECT_THAT(Rows(*menu),
              ElementsAre("UI/PAUSE/RESUME", "UI/COMMON/SETTINGS", "UI/CAMPAIGN/EXIT_MAIN"))
      << "a desktop has no controls row";
  // Opened with P but closed with Escape, so the two keys are shown to work on the same pause.
  hands.Key(KeyCode::Escape);
  session.Wait(0.3f);
  EXPECT_FALSE(manager->levelPauser->IsPaused());
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(PauseMenuTest, TheRowsFollowTheCampaignsRules) {
  hands.Key(KeyCode::P);
  session.Wait(0.3f);
  const Ref<State> loadout = manager->states->loadout;
  // The rows listed are those after Resume and Settings, which every case shares. For example,
  // replays on while in loadout gives Resume, Settings, Exit level: loadout takes the restart row
  // away.
  const struct {
    bool replays, firstUnplayed, inLoadout;
    std::vector<std::string> rows;
  } cases[] = {
      {false, false, false, {"UI/PAUSE/ABANDON_LEVEL"}},
      {true, false, false, {"UI/GAMEPLAY/RESTART", "UI/PAUSE/EXIT_LEVEL"}},
      {true, false, true, {"UI/PAUSE/EXIT_LEVEL"}},
      {false, false, true, {"UI/PAUSE/EXIT_LEVEL"}},
      {false, true, true, {"UI/CAMPAIGN/EXIT_MAIN"}},
      // Replays on: the rules offer restart on the unplayed first level too.
      {true, true, false, {"UI/GAMEPLAY/RESTART", "UI/CAMPAIGN/EXIT_MAIN"}},
  };
  for (const auto& c : cases) {
    // Message writes bools as words, so a failure in the third case is traced as "truefalsetrue".
    SCOPED_TRACE(testing::Message() << c.replays << c.firstUnplayed << c.inLoadout);
    menu->allowReplays = c.replays;
    menu->blockExitToMap = c.firstUnplayed;
    loadout->SetActiveSilently(c.inLoadout);
    // The flags are changed while the menu is open; the step gives it a chance to bring its rows
    // up to date before they are read.
    session.Step();
    std::vector<std::string> rows = {"UI/PAUSE/RESUME", "UI/COMMON/SETTINGS"};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    EXPECT_THAT(Rows(*menu), ElementsAreArray(rows));
  }
  loadout->SetActiveSilently(false);
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(PauseMenuTest, AbandonAsksFirstAndCancelLeavesThePauseMenuAsItWas) {
  hands.Key(KeyCode::P);
  session.Wait(0.3f);
  // The same flags as the table's first case, the one that offers Abandon.
  menu->allowReplays = false;
  menu->blockExitToMap = false;
  session.Step();
  ASSERT_TRUE(menu->AbandonLevelConfirm());
  session.Wait(0.3f);
  // The dialog is expected on top of the menu stack; anything else there ends the test at the
  // assertion.
  const Ref<ModalOverlay> dialog = UIManager::Instance()->MenuStack().back().As<ModalOverlay>();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->IsFocussed());
  EXPECT_TRUE(manager->levelPauser->IsPaused());
  hands.Key(KeyCode::Escape);
  // Checked before any further wait: the one Escape must close the dialog and not also reach the
  // pause menu, where it would resume the level.
  EXPECT_TRUE(manager->levelPauser->IsPaused()) << "at once";
  EXPECT_FALSE(dialog->IsOpen()) << "at once";
  session.Wait(0.3f);
  EXPECT_TRUE(menu->IsFocussed());
  EXPECT_TRUE(manager->levelPauser->IsPaused());
  EXPECT_FALSE(manager->levelLeaver->IsLeaving());
  EXPECT_EQ(session.Finish(), 0);
}

// The first level's lessons run in a game state of their own; the pause keys work there too, also
// in the next campaign's after a tutorial was left for the main menu.
TEST(PauseMenuInTheTutorial, EscapeAndThePadsStartPauseTheLevel) {
  // Each device gets a fresh session, so nothing carries over from the keyboard's pass to the
  // pad's.
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "the pad's Start" : "Escape");
    lab::GameSession session({}, lab::GameSession::Drawing::Off);
    lab::MenuWalk walk(session, {.pad = pad});
    lab::StartCampaign(session, {.seed = 3, .tutorial = true});
    for (int campaign = 0; campaign < 2; ++campaign) {
      SCOPED_TRACE(campaign);
      const auto press = [&] {
        if (pad) {
          walk.hands.Pad(PadElement::Start);
        } else {
          walk.hands.Key(KeyCode::Escape);
        }
      };
      const auto pressPause = [&] {
        press();
        session.Wait(0.5f);
      };
      // The next campaign's loading is pressed through, as an impatient player does.
      if (campaign == 1) {
        // 28 presses spread over 23.8 of waiting. How many of them land once the level can be
        // paused is not fixed, so it may come out paused or running; the branch below accepts
        // both.
        for (int i = 0; i < 14; ++i) {
          session.Wait(1);
          press();
          session.Wait(0.7f);
          press();
        }
      }
      Ref<IslandGameplayManager> manager;
      session.Until("the tutorial", [&] {
        manager = IslandGameplayManager::Instance();
        return manager && manager->island() && manager->levelPauser && manager->states &&
               manager->states->tutorial && manager->states->tutorial->IsActive() && !CardIsUp();
      });
      session.Wait(1);
      const Ref<PauseMenu> menu = FindFirst<PauseMenu>(Inactive::Include);
      ASSERT_TRUE(menu);
      // A press that came while the level's card was still up pauses the level under it: the
      // pause menu then stands ready as the card goes, and the same key resumes.
      if (manager->levelPauser->IsPaused()) {
        EXPECT_EQ(campaign, 1) << "only the presses through the loading pause it";
        EXPECT_TRUE(menu->IsFocussed());
        pressPause();
        EXPECT_FALSE(manager->levelPauser->IsPaused()) << "resumed from under the card";
      }
      pressPause();
      EXPECT_TRUE(manager->levelPauser->IsPaused());
      EXPECT_TRUE(menu->IsFocussed());
      pressPause();
      EXPECT_FALSE(manager->levelPauser->IsPaused()) << "the same key resumes";
      // The second campaign is the last, so it is not left for the main menu.
      if (campaign == 1) break;
      // Left with a squad chosen.
      manager->states->Selectable->SetActive(true);
      manager->squadSelector->SelectSquad(manager->squadSelector->Squads().at(0), false);
      session.Wait(1);
      // The exit row can only be pressed with the pause menu open, and the last press resumed the
      // level.
      pressPause();
      walk.Press("UI/CAMPAIGN/EXIT_MAIN");
      walk.Until("the main menu", lab::MainMenuOnTop, 120);
      walk.Wait(0.5f);
      lab::BeginNewCampaign(walk, Difficulty::Normal, 4, true);
    }
    EXPECT_EQ(session.Finish(), 0);
  }
}

// The seed line at the foot of the pause menu names the campaign in play at every pause, also in
// the next campaign of the run.
TEST(PauseMenuSeedLine, NamesTheCampaignInPlayAlsoInTheNextOne) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  lab::MenuWalk walk(session, {});
  lab::StartCampaign(session, {.seed = 3});
  int firstSeed = 0;
  for (int campaign = 0; campaign < 2; ++campaign) {
    SCOPED_TRACE(campaign);
    walk.Until("the level", lab::LevelInPlay, 120);
    walk.Wait(1);
    const int seed = CampaignManager::Instance()->GetCampaign()->Seed();
    if (campaign == 0) firstSeed = seed;
    // Compares two bools that must differ. In campaign 0 the seed equals firstSeed, true against
    // false; in campaign 1 it has to be a new seed, false against true. With equal seeds, a line
    // left over from the first campaign would pass unnoticed.
    EXPECT_NE(seed == firstSeed, campaign == 1);
    // The second round shows that the line survives closing and reopening the menu.
    for (int pause = 0; pause < 2; ++pause) {
      SCOPED_TRACE(pause);
      walk.hands.Key(KeyCode::P);
      walk.Wait(1);
      const Ref<PauseMenu> menu = FindFirst<PauseMenu>(Inactive::Include);
      ASSERT_TRUE(menu && menu->IsOpen());
      const Ref<SeedDisplay> line = menu->GetComponentInChildren<SeedDisplay>(Inactive::Include);
      ASSERT_TRUE(line && line->seedValueText);
      const Ref<IUIVisibility> shown =
          line->GetComponentInChildren<IUIVisibility>(Inactive::Include);
      ASSERT_TRUE(shown);
      // The right text could still be hidden, so the line must also be enabled, visible and at
      // full alpha.
      EXPECT_TRUE(line->IsActiveAndEnabled());
      EXPECT_EQ(line->seedValueText->GetText(), SeedDisplay::Format(seed));
      EXPECT_TRUE(shown->IsVisible());
      EXPECT_FLOAT_EQ(shown->Alpha(), 1);
      walk.hands.Key(KeyCode::P);
      walk.Wait(1);
    }
    if (campaign == 1) break;
    // Both rounds end with the menu closed, so it is opened once more to reach the exit row.
    walk.hands.Key(KeyCode::P);
    walk.Wait(1);
    walk.Press("UI/CAMPAIGN/EXIT_MAIN");
    walk.Until("the main menu", lab::MainMenuOnTop, 120);
    walk.Wait(0.5f);
    lab::BeginNewCampaign(walk, Difficulty::Normal, 0x2A, false);
  }
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
