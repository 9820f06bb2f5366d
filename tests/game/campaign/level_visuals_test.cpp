#include "game/campaign/level_visuals.h"

#include <gmock/gmock.h>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/level_spawner.h"
#include "game/foundation/animators/animated_state.h"
#include "game/profile/records/campaign_save.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class LevelTransformTest : public test::EngineTest {};

TEST_F(LevelTransformTest, APartMovesAndGrowsWithTheIslandsWidthByItsWeights) {
  // The island's width over the nine modules drawn at scale 1.
  const struct {
    float islandScaling, offset, scaling;
    Vec3 position, scale;
  } cases[] = {
      {1, 1, 0, {3, -2, 5}, {0.1f, 0.1f, 1}},  // Nine wide: as laid out.
      {2, 1, 0, {6, -4, 5}, {0.1f, 0.1f, 1}},  // Eighteen wide: twice as far out, the same size.
      {2, 0, 1, {3, -2, 5}, {0.2f, 0.2f, 1}},  {2, 0.5f, 0.5f, {4.5f, -3, 5}, {0.15f, 0.15f, 1}},
      {2, 3, -1, {6, -4, 5}, {0.1f, 0.1f, 1}},  // Weights past their ends count as 0 or 1.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.islandScaling << " " << c.offset << " " << c.scaling);
    const Ref<LevelTransform> part = Make<LevelTransform>();
    part->transform->SetLocalPosition({3, -2, 5});
    part->transform->SetLocalScale({0.1f, 0.1f, 1});
    part->offset = c.offset;
    part->scaling = c.scaling;
    part->Apply(c.islandScaling);
    part->Apply(c.islandScaling);  // Once only.
    EXPECT_NEAR(glm::distance(part->transform->LocalPosition(), c.position), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(part->transform->LocalScale(), c.scale), 0, 1e-5f);
  }
}

/// The nodes of a campaign built as a new game builds it.
class LevelVisualsTest : public test::EngineTest {
 protected:
  LevelVisualsTest() {
    maker.Make(5, Difficulty::Normal);
    campaign = CampaignManager::Instance()->GetCampaign();
  }

  static Ref<LevelVisuals> VisualsOf(const Ref<LevelNode>& level) {
    return level->GetComponent<LevelVisuals>();
  }
  /// A part moved into a layer, named after its node.
  static Ref<Transform> Part(const Ref<Transform>& layer, const std::string& name,
                             const Ref<LevelNode>& level) {
    return layer->Find(name + " " + level->sceneObject->Name());
  }

  lab::CampaignMaker maker;
  Ref<Campaign> campaign;
};

TEST_F(LevelVisualsTest, EachNodeShowsTheMarkersOfWhatItsLevelOffers) {
  const Ref<LevelSpawner> spawner = campaign->levelSpawner;
  int items = 0, heroes = 0, checkpoints = 0;
  for (const Ref<LevelNode>& level : campaign->levels) {
    SCOPED_TRACE(level->sceneObject->Name());
    const Ref<LevelVisuals> visuals = VisualsOf(level);
    ASSERT_TRUE(visuals);
    EXPECT_EQ(visuals->start->IsActiveSelf(), level->IsStart());
    EXPECT_EQ(visuals->end->IsActiveSelf(), level->IsEnd());
    EXPECT_EQ(visuals->nameLocalize->Term(), level->LevelStateRecord()->nameTerm);
    // The names of both ends are a third larger: 24 x 4 / 3.
    EXPECT_EQ(visuals->nameLocalize->GetComponent<Text>()->MaxSize(),
              level->IsStartOrEnd() ? 32 : 24);
    EXPECT_EQ(static_cast<bool>(Part(spawner->itemContainer, "Item Marker", level)),
              level->HasItem());
    EXPECT_EQ(static_cast<bool>(Part(spawner->bannerContainer, "Hero Marker", level)),
              level->HasHero());
    const bool checkpoint =
        level->LevelStateRecord()->checkpointState != LevelState::CheckpointState::None;
    EXPECT_EQ(static_cast<bool>(Part(spawner->decorContainer, "Checkpoint", level)), checkpoint);
    items += level->HasItem();
    heroes += level->HasHero();
    checkpoints += checkpoint;
    EXPECT_NEAR(visuals->scaling(), level->Width() / 9.0f, 1e-6f);
  }
  // Seed 5 has all three kinds of reward.
  EXPECT_GT(items, 0);
  EXPECT_GT(heroes, 0);
  EXPECT_GT(checkpoints, 0);
}

TEST_F(LevelVisualsTest, TheMarkersFollowTheCloudsTheFrontierAndTheCheckpointsState) {
  Ref<LevelNode> item, checkpoint;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (!item && level->HasItem()) item = level;
    if (!checkpoint &&
        level->LevelStateRecord()->checkpointState != LevelState::CheckpointState::None)
      checkpoint = level;
  }
  ASSERT_TRUE(item && checkpoint);
  const Ref<LevelVisuals> visuals = VisualsOf(item);
  visuals->cloudState->SetActive(true);
  EXPECT_TRUE(visuals->ShouldShowItem());
  campaign->CampaignSave()->vikingFrontierPosition = item->FrontierDepth() + 1;
  EXPECT_FALSE(visuals->ShouldShowItem());
  visuals->cloudState->SetActive(false);
  campaign->CampaignSave()->vikingFrontierPosition = -2;
  EXPECT_FALSE(visuals->ShouldShowItem());

  // The current checkpoint shows as such even in the clouds; any other there is dead.
  const Ref<LevelVisuals> marker = VisualsOf(checkpoint);
  marker->cloudState->SetActive(false);
  const auto look = [&](const char* name) {
    for (const Shared<AgentState>& state : checkpoint->RootState()->Children())
      if (state->ToString() == std::string("AgentState_") + name) return state->IsActive();
    ADD_FAILURE() << "no state " << name;
    return false;
  };
  const struct {
    LevelState::CheckpointState state;
    bool revealed;
    const char* look;
  } cases[] = {{LevelState::CheckpointState::Current, false, "Current"},
               {LevelState::CheckpointState::Available, true, "Idle"},
               {LevelState::CheckpointState::Saved, true, "Idle"},
               {LevelState::CheckpointState::Available, false, "Dead"},
               {LevelState::CheckpointState::Destroyed, true, "Dead"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    checkpoint->LevelStateRecord()->checkpointState = c.state;
    marker->cloudState->SetActive(c.revealed);
    marker->UpdateCheckpoint();
    for (const char* name : {"Current", "Idle", "Dead"})
      EXPECT_EQ(look(name), std::string_view(name) == c.look) << name;
  }
}

}  // namespace
}  // namespace skerwind
