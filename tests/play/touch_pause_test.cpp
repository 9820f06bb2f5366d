#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/hud/island/touch_pause_button.h"
#include "lab/battle_player.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

bool Runs() {
  const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
  return level && level->states && level->states->running &&
         level->states->running->sceneObject->IsActiveInHierarchy();
}

// On a phone the pause button stands over the level while it is played, and goes with the rest of
// the play's interface when the level ends: the end's own buttons lead on from there.
TEST(TouchPause, ShowsWhileTheLevelIsPlayedAndNotOverItsEnd) {
  test::TemporaryFolder folder;
  lab::GameSession session({.device = "phone", .dataFolder = folder.Path()});
  lab::StartCampaign(session, {.device = "phone"});
  session.Until("the first level", Runs);
  const Ref<TouchPauseButton> button = FindFirst<TouchPauseButton>(Inactive::Include);
  ASSERT_TRUE(button);
  session.Wait(1);
  EXPECT_TRUE(button->sceneObject->IsActiveInHierarchy());
  DebugSettings::Run("Win Level");
  session.Until("the end screen's continue",
                [] { return static_cast<bool>(lab::OfferedEndButton()); });
  session.Wait(1);
  EXPECT_FALSE(button->sceneObject->IsActiveInHierarchy());
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
