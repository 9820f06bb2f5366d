/*
 * Starts sessions without --dev and checks that the developer tools stay out of reach: the
 * console's view is absent, the keys do nothing, and a developer scene asked for by name is not
 * opened. A last session with --dev opens such a scene, which shows that the flag makes the
 * difference.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/devtools/camera_screenshotter.h"
#include "game/devtools/console/dev_console.h"
#include "game/devtools/console/dev_console_view.h"
#include "game/devtools/console_status.h"
#include "game/devtools/developer_run.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/player.h"

namespace skerwind {
namespace {

using namespace engine;

TEST(PlainRun, HasNoDeveloperToolsAndNeverOpensTheConsole) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  lab::StartCampaign(session, {.seed = 7});
  session.Until("the level", [] {
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    return manager && manager->island();
  });
  lab::Player hands(session);
  for (const KeyCode key : {KeyCode::BackQuote, KeyCode::F3, KeyCode::F12}) {
    hands.Key(key);
    // Checked after each key and not once at the end, so that one key opening the console and a
    // later one closing it can't go unnoticed.
    EXPECT_FALSE(ConsoleStatus::IsConsoleOpen());
  }
  EXPECT_FALSE(FindFirst<DevConsoleView>(Inactive::Include));
  // The level's screenshotter stays unwired: no key takes a shot, and the console's members find
  // no instance to act on.
  const Ref<CameraScreenshotter> shooter = FindFirst<CameraScreenshotter>(Inactive::Include);
  // The screenshotter itself must exist, or the checks on its unwired state would have nothing to
  // look at.
  ASSERT_TRUE(shooter);
  EXPECT_FALSE(shooter->isDebug);
  EXPECT_FALSE(shooter->ScreenshotTexture());
  EXPECT_EQ(CameraScreenshotter::Console::Screenshot(), "No screenshotter is in play");
  EXPECT_EQ(session.Finish(), 0);
}

TEST(PlainRun, OpensNoDeveloperSceneItIsAskedFor) {
  for (const std::string_view name : DeveloperRun::kScenes) {
    SCOPED_TRACE(name);
    // The scene is chosen by the arguments at boot, so each name needs a session of its own.
    lab::GameSession session({}, lab::GameSession::Drawing::Off);
    session.pressesStart = false;
    session.Boot({"--scene", std::string(name)});
    session.Step();
    EXPECT_FALSE(Scene::Find(name));
    // Finding the boot scene shows that the request was passed over and the usual start took
    // place, not that loading failed altogether.
    EXPECT_TRUE(Scene::Find("Boot"));
    EXPECT_EQ(session.Finish(), 0);
  }
  // A developer run opens it in place of the game.
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  // With --dev the same kind of request is obeyed, and the boot scene is then not loaded at all.
  session.Boot({"--dev", "--scene", "RaidPlanningBoard"});
  session.Step();
  EXPECT_TRUE(Scene::Find("RaidPlanningBoard"));
  EXPECT_FALSE(Scene::Find("Boot"));
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
