/*
 * Checks the title card, which names a level and picks one subtitle for it, and the hub that hides
 * and shows the canvases below it. The card's tests edit the level records in place and call
 * OnSetup again, so one card goes through many states and must not keep anything from the last
 * one. The hub is driven through the static Show, after OnGameAwake has linked it to its pieces.
 */
#include <gmock/gmock.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/island/island_title.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/profile/records/campaign_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

/// A campaign of three islands, the middle one with a hero, and the level's title card.
class BannerIslandTitleTest : public ::test::EngineTest {
 protected:
  void SetUp() override {
    campaign = Make<Campaign>();
    save = std::make_shared<CampaignSave>();
    // The single hero sits at index 0, the heroId that the cases below use.
    save->heroes.push_back(std::make_shared<HeroDefinition>(0));
    save->heroes[0]->nameTerm = "HEROES/NAME_ASA";
    campaign->SetCampaignSave(save);
    for (int i = 0; i < 3; ++i) {
      const Ref<LevelNode> node = Make<LevelNode>(campaign->transform);
      auto state = std::make_shared<LevelState>();
      state->nameTerm = fmt::format("ISLANDS/NAME_{}", i);
      node->Setup(state);
      // The place in this list matters: index 0 is the start of the campaign and index 2 its end,
      // which two of the subtitle rules depend on.
      campaign->levels.push_back(node);
    }
    island = Make<Island>();
    title = Instantiate(Assets::FindTemplate("IslandTitleCard"))->GetComponent<IslandTitle>();
    title->OnAwake({});
  }

  /// The subtitle's term, or none while it is hidden.
  std::string Subtitle() const {
    return title->subtitleContainer->IsActiveSelf() ? title->islandSubtitleText->Term() : "";
  }

  Ref<Campaign> campaign;
  std::shared_ptr<CampaignSave> save;
  Ref<Island> island;
  Ref<IslandTitle> title;
};

TEST_F(BannerIslandTitleTest, TheFirstRuleThatHoldsNamesTheSubtitle) {
  EXPECT_FALSE(title->sceneObject->IsActiveSelf());
  // A hero of -1 means the level has none; level is an index into the campaign's list.
  struct Case {
    int level;
    int hero;
    LevelState::CheckpointState checkpoint;
    std::string subtitle;
  };
  using Checkpoint = LevelState::CheckpointState;
  // The rows overlap on purpose to pin the order of the rules. Level 0 also has a hero and a
  // checkpoint, yet the start line wins; level 2 has a hero, yet the end line wins; level 1 with
  // both shows the hero line, and the checkpoint line appears once the hero is gone.
  const Case cases[] = {
      {0, 0, Checkpoint::Available, "LOADOUT/START_LEVEL_SUBTITLE"},
      {2, 0, Checkpoint::None, "LOADOUT/END_LEVEL_SUBTITLE"},
      {1, 0, Checkpoint::Available, "LOADOUT/HERO_ISLAND_SUBTITLE"},
      {1, -1, Checkpoint::Available, "CHECKPOINT/ISLAND_SUBTITLE"},
      {1, -1, Checkpoint::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle);
    const Ref<LevelNode> node = campaign->levels.at(c.level);
    // Both fields are written in every round because three rows share level 1 and would otherwise
    // inherit the hero or checkpoint of the row before.
    node->LevelStateRecord()->heroId = c.hero;
    node->LevelStateRecord()->checkpointState = c.checkpoint;
    island->levelNode = node;
    title->OnSetup(island);
    EXPECT_EQ(title->islandNameText->Term(), fmt::format("ISLANDS/NAME_{}", c.level));
    EXPECT_EQ(Subtitle(), c.subtitle);
  }
}

TEST_F(BannerIslandTitleTest, TheEndOfTheLevelShowsItsOutcomeEvenWithoutTheLevelsLine) {
  // Level 0 would show the start line, so an empty subtitle after OnSetup is due to this flag.
  // OnEndOfLevel ignores it.
  title->showSubtitle = false;
  island->levelNode = campaign->levels.at(0);
  title->OnSetup(island);
  EXPECT_EQ(Subtitle(), "");
  using Reason = EndOfLevel::Reason;
  for (const auto& [reason, term] : {std::pair{Reason::Won, "UI/GAMEPLAY/VICTORY_TITLE"},
                                     std::pair{Reason::Wiped, "UI/GAMEPLAY/DEFEAT_TITLE"},
                                     std::pair{Reason::Fled, "UI/GAMEPLAY/FLED_TITLE"}}) {
    title->OnEndOfLevel(island, reason);
    EXPECT_EQ(Subtitle(), term);
  }
  try {
    title->OnEndOfLevel(island, Reason::None);
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "unknown reason 0");
  }
  // The throw comes before the card is touched, so the term of the last good reason is still
  // there.
  EXPECT_EQ(Subtitle(), "UI/GAMEPLAY/FLED_TITLE");
}

class BannerIslandUIManagerTest : public ::test::EngineTest {};

TEST_F(BannerIslandUIManagerTest, HidingAndShowingGivesHitsBackOnlyToCanvasesThatTookThem) {
  const Ref<IslandUIManager> hub = Make<IslandUIManager>();
  const Ref<Canvas> hits = Make<Canvas>(hub->transform);
  const Ref<Canvas> plain = Make<Canvas>(hub->transform);
  plain->takesHits = false;
  const Ref<Canvas> asleep = Make<Canvas>(hub->transform);
  asleep->sceneObject->SetActive(false);
  // Pieces below the hub hear it even when switched off.
  const Ref<IslandUIBase> piece = asleep->sceneObject->AddComponent<IslandUIBase>();
  hub->OnGameAwake();
  EXPECT_EQ(piece->uiManager, hub);
  // The second hide finds takesHits already false everywhere. Were it to record that as the state
  // to restore, hits would not get its input back.
  for (int twice = 0; twice < 2; ++twice) IslandUIManager::Show(false);
  for (const Ref<Canvas>& canvas : {hits, plain, asleep}) {
    EXPECT_FALSE(canvas->visible);
    EXPECT_FALSE(canvas->takesHits);
  }
  IslandUIManager::Show(true);
  EXPECT_TRUE(hits->visible && hits->takesHits);
  EXPECT_TRUE(asleep->visible && asleep->takesHits);
  EXPECT_TRUE(plain->visible);
  EXPECT_FALSE(plain->takesHits);
}

}  // namespace
}  // namespace skerwind
