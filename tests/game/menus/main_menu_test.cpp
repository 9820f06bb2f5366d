/*
 * Follows one new game from the main menu to its first level and checks when island generation is
 * held back. The shown menu stands in both of the generator's blocker lists and must be out of
 * them by the time the loading screen opens. Once the level is on, the islands near the start must
 * be ready.
 */
#include "game/menus/title/main_menu.h"

#include <algorithm>

#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

// Counts entries rather than testing for presence, so a blocker added twice, or removed only once
// after that, shows up.
std::pair<long, long> Blocks(const Object* blocker) {
  return {std::ranges::count(IslandGenerator::buildBlockers, blocker),
          std::ranges::count(IslandGenerator::threadBlockers, blocker)};
}

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

// The game's own flow: a new game begun from the menus waits behind its loading screen for every
// island near its start.
TEST(MainMenuBlocking, ANewGameFromTheMenuBuildsItsIslandsWhileTheMenuHeldThemBefore) {
  lab::GameSession session({}, lab::GameSession::Drawing::Off);
  session.Boot();
  Ref<MainMenu> menu;
  // The menu is kept from here, as the later checks ask the same object after it has been hidden.
  session.Until("the menus", [&] {
    menu = FindFirst<MainMenu>();
    return menu && menu->IsShown();
  });
  EXPECT_EQ(Blocks(&*menu), std::pair(1L, 1L)) << "both kinds while shown";
  lab::MenuWalk walk(session, {});
  lab::AwaitMainMenu(walk);
  lab::BeginNewCampaign(walk, Difficulty::Normal, 3, false);

  session.Until("the new game's loading screen", [] {
    const Ref<LoadingScreen> screen = LoadingScreen::Instance();
    return screen && screen->IsOpen();
  });
  // Let go at once, before the screen has even faded in.
  EXPECT_FALSE(IsOn(Stack::Instance()->stateLoading));
  EXPECT_FALSE(menu->IsShown());
  EXPECT_EQ(Blocks(&*menu), std::pair(0L, 0L));

  session.Until("the first level", [] { return IsOn(Stack::Instance()->stateLevel); });
  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  ASSERT_TRUE(campaign);
  int near = 0;
  for (const Ref<LevelNode>& level : campaign->levels) {
    // Levels zero to two steps from being unlocked have to be ready; those further off may still
    // be unbuilt.
    if (level->StepsFromUnlock() > 2) continue;
    ++near;
    EXPECT_EQ(level->islandProxy->state(), IslandProxy::State::Ready) << level->Name();
    EXPECT_TRUE(level->islandProxy->island) << level->Name();
  }
  // Makes sure the loop really checked islands, as it would also pass with every level skipped.
  EXPECT_GE(near, 2);
  EXPECT_FALSE(menu->IsShown()) << "the menus are gone for the level";
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
