/*
 * Checks how a level looks on the campaign map: the layout of its parts, its markers, house icons
 * and raider figures, and what its animator is told. Apart from the first test, each starts from a
 * newly made campaign and reaches a level's visuals through its node. The usual pattern is to
 * write to the level's record, to the frontier in the save or to a state, call the matching
 * update, and read the scene objects. Markers are looked up in the spawner's layers, because they
 * are moved out of their nodes.
 */
#include "game/campaign/level_visuals.h"

#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node_enemy.h"
#include "game/campaign/level_node_house.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/level_spawner.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/village/house_state.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/render/canvas/headshot_image.h"
#include "game/squads/raiders/viking_reference.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

// Kept apart from the fixture below because a single part needs no campaign.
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
    // Set before the first Apply, which has to start from the place and size the part was laid out
    // with.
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
  // Each test gets a campaign of its own, so it may change records and states freely. Seed and
  // difficulty are fixed because some tests need the rewards and raiders that this campaign holds.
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
    // Gives an empty reference when the layer has no such part, which the tests read as the marker
    // being absent.
    return layer->Find(name + " " + level->sceneObject->Name());
  }

  lab::CampaignMaker maker;
  Ref<Campaign> campaign;
};

// Compares each marker on the map with what the record or node says, in both directions: a marker
// too many fails just like a missing one.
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
    // Whole over the links and figures under it.
    EXPECT_EQ(visuals->nameLocalize->GetComponent<Text>()->GetMaterial(),
              Assets::Get<Material>("MapName"));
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
    // Nine modules are drawn at scale 1, so an island 6 wide has a scaling of about 0.67 and one
    // 11 wide about 1.22.
    EXPECT_NEAR(visuals->scaling(), level->Width() / 9.0f, 1e-6f);
  }
  // Seed 5 has all three kinds of reward.
  EXPECT_GT(items, 0);
  EXPECT_GT(heroes, 0);
  EXPECT_GT(checkpoints, 0);
}

// Changes one condition at a time for an item marker, then goes through the looks of a checkpoint.
TEST_F(LevelVisualsTest, TheMarkersFollowTheCloudsTheFrontierAndTheCheckpointsState) {
  Ref<LevelNode> item, checkpoint;
  for (const Ref<LevelNode>& level : campaign->levels) {
    // Takes the first level of each kind. One level may serve as both.
    if (!item && level->HasItem()) item = level;
    if (!checkpoint &&
        level->LevelStateRecord()->checkpointState != LevelState::CheckpointState::None)
      checkpoint = level;
  }
  ASSERT_TRUE(item && checkpoint);
  const Ref<LevelVisuals> visuals = VisualsOf(item);
  // Active means that the level is out of the clouds. The item needs this and a frontier that has
  // not passed it.
  visuals->cloudState->SetActive(true);
  EXPECT_TRUE(visuals->ShouldShowItem());
  campaign->CampaignSave()->vikingFrontierPosition = item->FrontierDepth() + 1;
  EXPECT_FALSE(visuals->ShouldShowItem());
  visuals->cloudState->SetActive(false);
  // Moves the frontier back so that the clouds alone can be the reason for hiding the item.
  campaign->CampaignSave()->vikingFrontierPosition = -2;
  EXPECT_FALSE(visuals->ShouldShowItem());

  // The current checkpoint shows as such even in the clouds; any other there is dead.
  const Ref<LevelVisuals> marker = VisualsOf(checkpoint);
  marker->cloudState->SetActive(false);
  // Finds a child state by its printed name and tells whether it is active. An unknown name is
  // reported as a failure, since a plain false would pass for an inactive look.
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
    // The record is plain data, so writing to it does not refresh the marker. The update has to be
    // called after both changes.
    marker->UpdateCheckpoint();
    // Goes through all three looks, so that a look left on from the case before is caught as well.
    for (const char* name : {"Current", "Idle", "Dead"})
      EXPECT_EQ(look(name), std::string_view(name) == c.look) << name;
  }
}

// Gives one level three houses with different fates, then compares colour, shadow and fill ahead
// of the frontier and behind it.
TEST_F(LevelVisualsTest, EachHouseIconTakesTheColourOfItsHousesFate) {
  const Ref<LevelNode> level = campaign->levels.at(1);
  const Ref<LevelVisuals> visuals = VisualsOf(level);
  LevelState& record = *level->LevelStateRecord();
  using Condition = HouseState::Condition;
  // The first house has a size, for checking the footprint; the other two have only a position to
  // tell them apart.
  record.houses = std::vector<HouseState>{{.condition = Condition::Intact, .width = 1, .height = 2},
                                          {.condition = Condition::Pillaged, .xMin = -2},
                                          {.condition = Condition::Saved, .yMin = 3}};
  record.hasSprite = false;
  visuals->SetupHouses();
  EXPECT_TRUE(visuals->houses.InUse().empty());  // No icons before the island was built.
  record.hasSprite = true;
  visuals->SetupHouses();
  visuals->SetupHouses();  // A rebuilt island lays its icons anew.
  const std::vector<Ref<LevelNodeHouse>> icons = visuals->houses.InUse();
  // Three and not six: the second set-up has to take back the icons of the first before it lays
  // new ones. The indexing below relies on this count.
  ASSERT_EQ(icons.size(), 3u);
  // A footprint 1 by 2 at the origin: (1.5 w + 0.6) x 10 across, its middle x 10.
  EXPECT_EQ(icons[0]->transform.As<RectTransform>()->SizeDelta(), Vec2(21, 36));
  EXPECT_EQ(Vec2(icons[0]->transform->LocalPosition()), Vec2(5, 10));
  // No size was given for this house, so its middle is its corner: -2 x 10 = -20.
  EXPECT_EQ(Vec2(icons[1]->transform->LocalPosition()), Vec2(-20, 0));

  // Behind the frontier an intact house looks like a pillaged one and a saved house takes the
  // frontier's colour. The pillaged one looks the same in both. A fill of 0.6 without a shadow
  // marks a lost house.
  const struct {
    bool behind;
    Color colour[3];
    bool shadow[3];
    float fill[3];
  } cases[] = {
      {false,
       {visuals->intactColor, visuals->pillagedColor, visuals->savedColor},
       {true, false, true},
       {1, 0.6f, 1}},
      {true,
       {visuals->pillagedColor, visuals->pillagedColor, visuals->frontierColor},
       {false, false, true},
       {0.6f, 0.6f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behind ? "behind the frontier" : "ahead of it");
    // A frontier at the level's own depth counts as past it, and one step less is still ahead.
    campaign->CampaignSave()->vikingFrontierPosition = level->FrontierDepth() - (c.behind ? 0 : 1);
    visuals->UpdateHouses();
    for (size_t i = 0; i < icons.size(); ++i) {
      const Ref<DistanceFieldSettings> shape = icons[i]->GetComponent<DistanceFieldSettings>();
      EXPECT_EQ(icons[i]->GetComponent<Graphic>()->GetColor(), c.colour[i]) << i;
      // Only the presence of a shadow is compared, not its strength.
      EXPECT_EQ(shape->shadow() > 0, c.shadow[i]) << i;
      EXPECT_FLOAT_EQ(shape->fill(), c.fill[i]) << i;
    }
  }
}

// Works out where the figures should stand from their widths, then checks that meeting a kind
// reveals it.
TEST_F(LevelVisualsTest, TheRaiderKindsFanOutFromTheMiddleAndShowOnceMet) {
  bool sawEach[4] = {};
  for (const Ref<LevelNode>& level : campaign->levels) {
    const std::vector<Ref<LevelNodeEnemy>>& raiders = VisualsOf(level)->enemyVisuals;
    ASSERT_EQ(raiders.size(), level->enemies.size());
    const size_t n = raiders.size();
    // Has to come before sawEach is indexed, which has room for 0 to 3 only.
    if (n > 3) continue;
    sawEach[n] = true;
    const auto at = [&](size_t i) { return Vec2(raiders[i]->transform->LocalPosition()); };
    const auto near = [](Vec2 a, Vec2 b) { return glm::distance(a, b) < 1e-4f; };
    const Vec2 middle(0, 2.5f);  // The template's own place.
    if (n == 1) EXPECT_TRUE(near(at(0), middle));
    if (n == 2) {
      // The figures stand on two slopes that mirror each other, each at a distance u from the
      // middle and at height 6 - u. For a width of 4, u is 4 + 0.43 * 4 = 5.72, which puts the
      // figures at (-5.72, 0.28) and (5.72, 0.28).
      const float u0 = 4 + 0.43f * raiders[0]->width, u1 = 4 + 0.43f * raiders[1]->width;
      EXPECT_TRUE(near(at(0), {-u0, 6 - u0}));
      EXPECT_TRUE(near(at(1), {u1, 6 - u1}));
    }
    if (n == 3) {
      // The middle figure keeps the template's place, and its width pushes the others out. With
      // widths of 4 throughout, start is 0.5 * 4 + 2 = 4 and u comes to 5.72 again.
      const float start = 0.5f * raiders[1]->width + 2;
      const float u0 = start + 0.43f * raiders[0]->width, u2 = start + 0.43f * raiders[2]->width;
      EXPECT_TRUE(near(at(1), middle));
      EXPECT_TRUE(near(at(0), {-u0, 6 - u0}));
      EXPECT_TRUE(near(at(2), {u2, 6 - u2}));
    }
  }
  // Makes sure that the cases of one and two raiders really came up. Three are checked when they
  // occur but are not required.
  EXPECT_TRUE(sawEach[1] && sawEach[2]);

  // A kind met in the campaign shows its figure on every island that holds it, once.
  const Ref<LevelNode> level = campaign->levels.at(0);
  const Ref<LevelVisuals> visuals = VisualsOf(level);
  ASSERT_FALSE(visuals->enemyVisuals.empty());
  const Ref<LevelNodeEnemy> first = visuals->enemyVisuals.front();
  EXPECT_FALSE(first->seen);
  // Marks the kind and not this one figure, so the figure learns of it only at the next update.
  first->vikingReference->Saw();
  level->encouraged->SetActive(true);
  EXPECT_TRUE(visuals->UpdateEnemies());
  EXPECT_EQ(first->image->sprite(), first->vikingReference->sprite2);
  // The update returns true only when it reveals something new, so a second call with no new
  // meeting gives false.
  EXPECT_FALSE(visuals->UpdateEnemies());
}

// The picture and the houses of an island that cannot be played draw at 0.9 of the node's own
// scale, and at the whole of it once the island can be: the node's scale alone turns their ten
// units a module into a map unit a module.
TEST_F(LevelVisualsTest, AnIslandsPictureAndHousesGrowToTheNodesOwnScaleAsItOpens) {
  const Ref<LevelNode> level = campaign->levels.at(1);
  const Ref<LevelVisuals> visuals = VisualsOf(level);
  // Read from the node and not written as a number, since the parts have to follow whatever scale
  // the node has.
  const Vec3 own = visuals->transform->LocalScale();
  EXPECT_FLOAT_EQ(own.x, 0.1f);
  for (const float a : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(a);
    // Sets target and current value together, so that the scale is reached at once and no frames
    // need to run.
    level->available->anim->SetTargetAndCurrent(a);
    // Gives 0.9 when closed, 0.95 half way and 1 when open. Only x and y take this share; z keeps
    // the node's own scale.
    const float share = 0.9f + 0.1f * a;
    for (const Ref<Transform>& part :
         {visuals->mapImage->transform, visuals->housesCanvasGroup->transform}) {
      EXPECT_NEAR(glm::distance(part->LocalScale(), Vec3(share * own.x, share * own.y, own.z)), 0,
                  1e-6f);
      // The world scale is checked as well as the local one. If a parent of the part applied the
      // node's 0.1 a second time, the local scale would still be right but this would come out
      // near 0.01.
      EXPECT_NEAR(part->WorldScale().x, share * 0.1f, 1e-6f);
    }
  }
}

// Follows the values that reach the animator while the node runs: playable with commanders at
// hand, not playable without them, and then the trigger of a won level.
TEST_F(LevelVisualsTest, AHoveredNodeTellsItsAnimatorHowPlayableItIs) {
  Ref<LevelNode> level;
  // A checkpoint would leave something to do here without a commander, and the start is a special
  // case, so the first level that is neither is taken.
  for (const Ref<LevelNode>& each : campaign->levels)
    if (!level && !each->IsStart() && !each->HasCheckpoint()) level = each;
  ASSERT_TRUE(level);
  const Ref<LevelVisuals> visuals = VisualsOf(level);
  ASSERT_TRUE(visuals->animator);
  // Out of the clouds, so that the node runs.
  for (Ref<Transform> up = level->transform->Parent(); up; up = up->Parent())
    up->sceneObject->SetActive(true);
  // These states together make the level playable. Leaving one out could hold the value at 0 for a
  // reason the test is not about.
  level->visible->SetActive(true);
  visuals->spriteState->SetActive(true);
  level->unlocked->SetActive(true);
  campaign->heroesAvaliable->SetActive(true);
  visuals->SetUIState(UIInteractable::State::Hover);
  // The values move towards their targets over time, so the test waits and then allows a small
  // remainder.
  RunFor(2);
  EXPECT_NEAR(visuals->animator->GetFloat("Playable"), 1, 1e-3f);
  EXPECT_NEAR(visuals->animator->GetFloat("Hover"), 1, 1e-3f);
  // No commander left this turn and no checkpoint: nothing to play here.
  campaign->heroesAvaliable->SetActive(false);
  RunFor(2);
  EXPECT_NEAR(visuals->animator->GetFloat("Playable"), 0, 1e-3f);
  // A won level fires its trigger.
  level->onWon();
  // The trigger is handled when the animator next runs, not inside the call, so frames have to
  // pass before the state is read.
  RunFrames(2);
  EXPECT_TRUE(visuals->animator->IsIn("Won", visuals->animator->LayerIndex("Rings")));
}

}  // namespace
}  // namespace skerwind
