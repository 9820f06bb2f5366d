#include <gtest/gtest.h>

#include <set>

#include "game/profile/profile.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"

namespace skerwind {
namespace {

// The new-game panel's begin draws the seed, and each run of the game starts its draws from the
// machine's entropy, so that players do not all meet the same islands.
TEST(NewCampaign, EachRunsBeginDrawsItsOwnSeed) {
  std::set<int> seeds;
  for (int game = 0; game < 2; ++game) {
    lab::GameSession session({}, lab::GameSession::Drawing::Off);
    session.randomSeed = std::nullopt;
    session.Boot();
    lab::MenuWalk walk(session, {});
    lab::AwaitMainMenu(walk);
    walk.Press("UI/MAIN_MENU/PLAY");
    walk.Press("UI/SAVE_LOAD/BEGIN");
    session.Until("a new campaign", [] { return Profile::activeCampaignMeta != nullptr; });
    seeds.insert(Profile::activeCampaignMeta->seed);
    EXPECT_EQ(session.Finish(), 0);
  }
  EXPECT_EQ(seeds.size(), 2u);
}

}  // namespace
}  // namespace skerwind
