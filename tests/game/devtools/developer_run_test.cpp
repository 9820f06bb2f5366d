/*
 * Plays one undrawn session started with --dev and checks who gets the keys: the console while it
 * is open, the level once it is closed. The steps build on each other, since the camera's angle
 * and the open state carry over from one to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/devtools/console/dev_console_view.h"
#include "game/devtools/console_status.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/world/camera/level_camera.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/player.h"

namespace skerwind {
namespace {

using namespace engine;

TEST(DeveloperRun, TheLevelLeavesTheConsolesKeysAloneEvenTheOneThatClosesIt) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  lab::StartCampaign(session, {.seed = 7, .arguments = {"--dev"}});
  session.Until("the level", [] {
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    return manager && manager->island();
  });
  lab::Player hands(session);
  const Ref<LevelPauser> pauser = FindFirst<LevelPauser>();
  const Ref<LevelCamera> camera = LevelCamera::Instance();
  ASSERT_TRUE(pauser && camera);
  // Inactive objects are included because the view is looked up before the console has been
  // opened.
  const Ref<DevConsoleView> view = FindFirst<DevConsoleView>(Inactive::Include);
  ASSERT_TRUE(view);

  hands.Key(KeyCode::BackQuote);
  ASSERT_TRUE(ConsoleStatus::IsConsoleOpen());
  const float yaw = camera->Yaw();
  hands.Key(KeyCode::D, 1);  // turns the view when the console is closed
  hands.Type("wasd");
  EXPECT_EQ(view->Line(), "wasd");  // a held key is no text
  EXPECT_EQ(camera->Yaw(), yaw);
  hands.Key(KeyCode::Escape);
  EXPECT_FALSE(ConsoleStatus::IsConsoleOpen());
  EXPECT_FALSE(pauser->IsPaused());  // the Escape that closed the console was the console's

  // The same key for the same time now turns the view, which proves that the equal angle above was
  // the console's doing and not a dead key.
  hands.Key(KeyCode::D, 1);
  EXPECT_NE(camera->Yaw(), yaw);
  // The first press opens the console and the second closes it, so the Escape that follows belongs
  // to the level and pauses it.
  hands.Key(KeyCode::BackQuote);
  hands.Key(KeyCode::BackQuote);
  EXPECT_FALSE(ConsoleStatus::IsConsoleOpen());
  hands.Key(KeyCode::Escape);
  EXPECT_TRUE(pauser->IsPaused());
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
