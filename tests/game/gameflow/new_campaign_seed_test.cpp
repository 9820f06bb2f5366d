#include <gtest/gtest.h>

#include <set>

#include "game/profile/profile.h"
#include "game/profile/records/campaign_save_meta.h"
#include "lab/game_session.h"

namespace skerwind {
namespace {

// Without a seed on its command line, each new game draws its own, so that players do not all
// meet the same islands.
TEST(NewCampaign, WithoutASeedEachNewGameDrawsItsOwn) {
  std::set<int> seeds;
  for (int game = 0; game < 2; ++game) {
    lab::GameSession session({}, lab::GameSession::Drawing::Off);
    session.Boot();
    session.Until("a new campaign", [] { return Profile::activeCampaignMeta != nullptr; });
    seeds.insert(Profile::activeCampaignMeta->seed);
    EXPECT_EQ(session.Finish(), 0);
  }
  EXPECT_EQ(seeds.size(), 2u);
}

}  // namespace
}  // namespace skerwind
