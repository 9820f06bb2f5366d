#include <gtest/gtest.h>

#include "engine/canvas/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_interactable.h"
#include "game/profile/records/campaign_save.h"
#include "lab/battle_player.h"
#include "lab/game_session.h"
#include "lab/player.h"

namespace skerwind {
namespace {

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

Ref<Campaign> TheCampaign() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  return manager ? manager->GetCampaign() : Ref<Campaign>();
}

/// Where the player's hands find the middle of an element: pixels from the top left.
Vec2 PointOf(const Ref<SceneObject>& element) {
  const Vec2 middle = element->GetComponent<RectTransform>()->BoundsIn(nullptr).Center();
  return {middle.x, static_cast<float>(Screen::Height()) - middle.y};
}

/// A new campaign's first level, won, and its result shown on the map until the player may act.
class CampaignMapScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    session.realPatienceSeconds = 20;
    session.Boot();
    session.Until("the first level", [] {
      const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
      return level && level->states && IsOn(level->states->running);
    });
    DebugSettings::Run("Win Level");
    session.Until("the end screen's continue",
                  [] { return static_cast<bool>(lab::OfferedEndButton()); });
    hands.Click(PointOf(lab::OfferedEndButton()->sceneObject));
    session.Until("the map", [this] {
      map = FindFirst<CampaignMapUI>();
      return map && map->IsOpen() && IsOn(Stack::Instance()->stateCampaign);
    });
  }

  lab::GameSession session;
  lab::Player hands{session};
  Ref<CampaignMapUI> map;
};

TEST_F(CampaignMapScreenTest, AWonLevelIsShownOnTheMapAndAClickOnANewIslandReachesItsLoadout) {
  const Ref<Campaign> campaign = TheCampaign();
  ASSERT_TRUE(campaign);
  // The result blocks the map while it plays, and clears the level that it showed.
  EXPECT_TRUE(map->BlockingInput());
  session.Until("the result's end", [&] { return !map->BlockingInput(); }, 20);
  EXPECT_FALSE(campaign->lastPlayedLevel);
  EXPECT_TRUE(campaign->pendingUnlocks.empty());

  // One element for each island; the islands that the win opened are out of the clouds.
  ASSERT_TRUE(map->nodes);
  EXPECT_EQ(map->nodes->Proxies().InUse().size(), campaign->levels.size());
  Ref<LevelNode> next;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (level && level->IsPlayable() && !level->IsPlayed() && level->unlocked->IsActive()) {
      next = level;
      break;
    }
  }
  ASSERT_TRUE(next);
  const Ref<LevelNodeUIProxy> proxy = map->nodes->GetProxy(next);
  ASSERT_TRUE(proxy);
  if (const char* shots = std::getenv("MAP_SHOTS"))
    session.Shot().SavePng(std::string(shots) + "/map.png");
  session.Until("the island's element", [&] { return proxy->sceneObject->IsActiveInHierarchy(); });

  // Both commanders have fought: the turn may end, and must before another island is defended.
  EXPECT_TRUE(map->ShouldEnableNextTurnButton());
  EXPECT_FALSE(map->nextTurnClickable->Disabled());
  EXPECT_FALSE(campaign->heroesAvaliable->IsActive());
  const int frontier = campaign->CampaignSave()->vikingFrontierPosition;
  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Step();
  EXPECT_TRUE(map->BlockingInput());
  EXPECT_EQ(campaign->CampaignSave()->vikingFrontierPosition, frontier + 1);
  session.Until("the turn's end", [&] { return !map->BlockingInput(); }, 10);
  EXPECT_TRUE(campaign->heroesAvaliable->IsActive());
  EXPECT_EQ(campaign->CampaignSave()->turnCount, 1);

  hands.Click(PointOf(proxy->sceneObject));
  session.Until("the island's loadout", [] {
    const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
    return level && level->states && IsOn(level->states->loadout);
  });
  EXPECT_FALSE(IsOn(Stack::Instance()->stateCampaign));
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind
