/*
 * Checks what a level's proxy on the campaign map does when it is clicked, hovered or handed back.
 * The fixture builds a real campaign, takes its start level and ties a proxy to that node and the
 * map. Each test changes the shared save or the node's record directly, calls the proxy, and reads
 * the posted sounds or the top dialog's title, letting frames run before it looks for a dialog.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/foundation/animators/animated_state.h"
#include "game/hud/island/level_node_ui_proxy.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/uikit/menus/modal_overlay.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

/// A proxy over the start level of a real campaign, with the map screen and the dialogs.
struct LevelNodeProxyTest : test::EngineTest {
  LevelNodeProxyTest() {
    Spawn("extends: MenuSystem")
        ->GetComponentInChildren<ModalOverlayPool>(Inactive::Include)
        ->OnGameAwake();
    campaign = Instantiate(Assets::Template<Campaign>("Campaign"));
    auto made = std::make_shared<CampaignSave>();
    made->seed = 5;
    campaign->Create(made).Finish();
    campaign->Setup(made).Finish();
    // Read back from the campaign, so that the tests change the record it hands out.
    save = campaign->CampaignSave();
    Profile::campaign = save;
    node = campaign->StartLevel();
    // A commander who can still fight this turn.
    campaign->heroesAvaliable->SetActive(true);
    map = Make<CampaignMapUI>();
    proxy = Make<LevelNodeUIProxy>();
    proxy->Setup(map, node, 1.5f);
    RunFrames();
    // Drops whatever the set-up posted, since the tests match the exact list of sounds.
    sounds.Take();
  }
  // The pool and the profile's campaign are static and would otherwise carry over into the next
  // test.
  ~LevelNodeProxyTest() override {
    ModalOverlayPool::pool = {};
    Profile::campaign = nullptr;
  }

  // The title of the last dialog in use, or an empty string when none is open.
  std::string OpenDialogTitle() const {
    const std::vector<Ref<ModalOverlay>>& open = ModalOverlayPool::pool.InUse();
    return open.empty() ? std::string() : open.back()->title->GetText();
  }

  lab::CampaignMaker maker;
  Ref<Campaign> campaign;
  Shared<CampaignSave> save;
  Ref<LevelNode> node;
  Ref<CampaignMapUI> map;
  Ref<LevelNodeUIProxy> proxy;
  test::PostedSounds sounds;
};

TEST_F(LevelNodeProxyTest, AClickOnAnOverOrUnplayableLevelOnlySoundsTheError) {
  save->gameOverReason = GameOverReason::AllDead;
  proxy->HandleClick();
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  // Put back so that the second refusal can only come from the heroes' state.
  save->gameOverReason = GameOverReason::None;

  campaign->heroesAvaliable->SetActive(false);
  proxy->HandleClick();
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  RunFrames();
  EXPECT_TRUE(ModalOverlayPool::pool.InUse().empty());
}

TEST_F(LevelNodeProxyTest, AClickOnTheCurrentCheckpointAsksToReloadIt) {
  node->LevelStateRecord()->checkpointState = LevelState::CheckpointState::Current;
  save->hasAnyCheckpoints = true;
  proxy->HandleClick();
  RunFor(0.2f);
  EXPECT_FALSE(OpenDialogTitle().empty());
  // The wording is left open: it only has to differ from the question for a level played before.
  EXPECT_NE(OpenDialogTitle(), "Defend this island again?");
  // Without any checkpoint the map refuses the reload.
  save->hasAnyCheckpoints = false;
  EXPECT_FALSE(map->ReloadCheckpoint(true, 0));
}

TEST_F(LevelNodeProxyTest, ALevelPlayedBeforeAsksFirst) {
  node->LevelStateRecord()->playCount = 1;
  ASSERT_TRUE(node->IsPlayed());
  proxy->HandleClick();
  RunFrames();
  EXPECT_EQ(OpenDialogTitle(), "Defend this island again?");
  // The scale given to Setup in the fixture, which the click must leave as it was.
  EXPECT_EQ(proxy->transform->LocalScale(), Vec3(1.5f));
}

TEST_F(LevelNodeProxyTest, HoverLightsTheNodeAndTheProxyFollowsTheClouds) {
  const Ref<LevelVisuals> visuals = node->GetComponentInChildren<LevelVisuals>();
  ASSERT_TRUE(visuals && visuals->hoverState);
  proxy->OnStateChanged(UIInteractable::State::Focus);
  EXPECT_TRUE(visuals->hoverState->IsActive());
  proxy->OnStateChanged(UIInteractable::State::None);
  EXPECT_FALSE(visuals->hoverState->IsActive());
  // No frame runs between the switch and the check, so the proxy has to follow at once.
  visuals->cloudState->SetActive(true);
  EXPECT_TRUE(proxy->sceneObject->IsActiveSelf());
  visuals->cloudState->SetActive(false);
  EXPECT_FALSE(proxy->sceneObject->IsActiveSelf());
  proxy->OnReturned();
  EXPECT_FALSE(proxy->levelNode());
}

}  // namespace
}  // namespace skerwind
