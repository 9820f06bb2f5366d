#include <gtest/gtest.h>

#include "engine/input/key_code.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "lab/player.h"

namespace skerwind {
namespace {

bool CardIsUp() {
  const Ref<LoadingScreen> card = LoadingScreen::Instance();
  return card && card->IsOpen();
}

// The player who presses P while the level's loading card is still up finds the level paused once
// it comes on; a second press takes the wish back.
TEST(LevelPause, APauseAskedWhileTheLevelsCardIsUpHoldsOnceTheLevelComesOn) {
  for (const int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    lab::GameSession session({}, lab::GameSession::Drawing::Off);
    session.Boot();
    lab::MenuWalk walk(session, {});
    lab::AwaitMainMenu(walk);
    lab::BeginNewCampaign(walk, Difficulty::Normal, 3, false);
    lab::Player& hands = walk.hands;
    Ref<IslandGameplayManager> manager;
    session.Until("the level's card", [&] {
      manager = IslandGameplayManager::Instance();
      return manager && manager->island() && manager->levelPauser && CardIsUp();
    });
    for (int press = 0; press < presses; ++press) hands.Key(KeyCode::P);
    session.Until("the level", [&] { return !CardIsUp(); });
    session.Wait(0.5f);
    EXPECT_EQ(manager->levelPauser->IsPaused(), presses == 1);
    EXPECT_EQ(session.Finish(), 0);
  }
}

}  // namespace
}  // namespace skerwind
