#include <gmock/gmock.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/asset.h"
#include "engine/core/clone.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_state_object_references.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/hud/endoflevel/end_level_card.h"
#include "game/hud/endoflevel/end_of_level_ui_root.h"
#include "game/hud/endoflevel/enemy_lineup.h"
#include "game/hud/island/agent_info.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/input/menus/ui_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/headshot_image.h"
#include "game/render/shader_constants_override.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using Reason = EndOfLevel::Reason;

/// A sound heard, and when: seconds of real time since the screen came on.
struct Heard {
  std::string name;
  float at;
};

/// The game's own end-of-level screen under a hub, over a level whose two raider kinds the
/// level's row counts, with the level's end set by each test.
class EndOfLevelScreenTest : public test::EngineTest {
 protected:
  EndOfLevelScreenTest() {
    Profile::userSave = std::make_shared<UserSave>();
    Make<UIManager>();
    hub = Make<IslandUIManager>();
    manager = Make<IslandGameplayManager>();
    end = manager->sceneObject->AddComponent<EndOfLevel>();
    manager->endOfLevel = end;
    hub->gameplay = manager;
    const Ref<Campaign> campaign = Make<Campaign>();
    campaign->SetCampaignSave(std::make_shared<CampaignSave>());
    node = Make<LevelNode>(campaign->transform);
    node->Setup(std::make_shared<LevelState>());
    for (const VikingType type : {VikingType::Sword, VikingType::Archer}) {
      const Ref<VikingReference> kind = Make<VikingReference>();
      kind->sceneObject->SetName(fmt::format("Kind {}", static_cast<int>(type)));
      kind->type = type;
      LevelStateObjectReferences::AddToDict(kind->sceneObject);
      node->enemies.push_back(kind);
      kinds.push_back(kind);
    }
    island = Make<Island>();
    island->levelNode = node;
    screen = Instantiate(Assets::Template<EndOfLevelUIRoot>("EndOfLevelScreen"), hub->transform);
    intro = Instantiate(Assets::Template<EnemyLineupIntro>("EndOfLevelEnemyIntro"), hub->transform);
    for (const Ref<IGameSetup>& hook : hub->GetComponentsInChildren<IGameSetup>(Inactive::Include))
      hook->OnGameAwake();
    // Off until the level's end state switches it on, as the scene's binding has it.
    screen->sceneObject->SetActive(false);
    intro->OnSetup(island);
    screen->OnSetup(island);
  }

  ~EndOfLevelScreenTest() override {
    Profile::userSave = nullptr;
    TimeManager::RemoveTimeScale(screen.Get());
  }

  /// Ends the level and runs the screen until its buttons are up, noting every sound.
  std::vector<Heard> Play(Reason reason, float seconds) {
    end->preProcess(island, reason);
    sounds.Take();
    const float start = Time::UnscaledNow();
    screen->sceneObject->SetActive(true);
    std::vector<Heard> heard;
    for (int frame = 0; frame < RoundToInt(seconds / kFrame); ++frame) {
      for (const std::string& name : sounds.Take())
        heard.push_back({name, Time::UnscaledNow() - start});
      RunFrames();
    }
    return heard;
  }

  test::PostedSounds sounds;
  Ref<IslandUIManager> hub;
  Ref<IslandGameplayManager> manager;
  Ref<EndOfLevel> end;
  Ref<LevelNode> node;
  Ref<Island> island;
  Ref<EndOfLevelUIRoot> screen;
  Ref<EnemyLineupIntro> intro;
  std::vector<Ref<VikingReference>> kinds;
};

// Worked out by hand, in frames of 1/30 s from the frame the screen comes on (frame 0, whose
// first step only waits a frame). The coin screen notes its end at frame 1 + 0.5 s and reaches it
// at frame 16: "CoinScreen". No dispenser pays, so the card comes on in the same frame, set to
// 19/30 s, and its clock moves on in that frame's animation: it stands at 19/30 + (f - 15)/30 at
// frame f. Its marks: 0.7 s at frame 17 "VictorySplash"; 1.0 s at 26 "EnemyFaceCard"; 1.25 s is
// passed at 34 (1.2667 s), where it stops for the raiders: 0.3 s (frames 35 to 43) and the first
// kind's "EnemyFaceDeath" at 43, 0.6 s and the second's at 61, 0.6 s and a frame, and it runs on
// from frame 80 at 1.3 s. It would reach 1.9 s at 98 and 2.3 s at 110, but its clock, summed in
// float, falls a hair short of both marks, which land exactly on frames, so "VictoryDespawn"
// comes at 99 and the card reads as played at 111: the item, "FoundItem", at 112. Its 2.4 s are
// 72 frames: "GetCharacterExit" and the church's "CheckpointReached" at 184; the church's 2.4 s,
// to 256; 0.3 s, to 265, and the colour comes back with "CoinDone".
TEST_F(EndOfLevelScreenTest, AVictorySoundsItsStepsAtTheirTimes) {
  end->levelItem = CreateAsset<HeroUpgradeDefinition>("Found Sword");
  end->checkpointEvent = LevelState::CheckpointState::Saved;
  VikingAgent::onAnyFinalDeath(kinds[0]);
  VikingAgent::onAnyFinalDeath(kinds[0]);
  VikingAgent::onAnyFinalDeath(kinds[1]);

  const std::vector<Heard> heard = Play(Reason::Won, 11);

  const struct {
    const char* name;
    int frame;
  } expected[] = {
      {"UI/InGame/CoinScreen", 16},         {"UI/InGame/VictorySplash", 17},
      {"UI/InGame/EnemyFaceCard", 26},      {"UI/InGame/EnemyFaceDeath", 43},
      {"UI/InGame/EnemyFaceDeath", 61},     {"UI/InGame/VictoryDespawn", 99},
      {"UI/InGame/FoundItem", 112},         {"UI/InGame/GetCharacterExit", 184},
      {"UI/InGame/CheckpointReached", 184}, {"UI/InGame/CoinDone", 265},
  };
  ASSERT_EQ(heard.size(), std::size(expected));
  for (size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(fmt::format("sound {}: {} at {:.3f}", i, heard[i].name, heard[i].at));
    EXPECT_EQ(heard[i].name, expected[i].name);
    EXPECT_NEAR(heard[i].at, expected[i].frame * kFrame, 0.25f * kFrame);
  }
  // The card's row shows each kind's kills.
  const std::vector<Ref<AgentInfo>>& icons = screen->victoryCard->enemyLineup->Icons();
  ASSERT_GE(icons.size(), 2u);
  std::vector<std::string> counts;
  for (const Ref<AgentInfo>& icon : icons)
    if (icon->sceneObject->IsActiveSelf()) counts.push_back(icon->text->GetText());
  EXPECT_THAT(counts, testing::ElementsAre("2", "1"));
  EXPECT_FALSE(screen->victoryCard->sceneObject->IsActiveSelf());
  EXPECT_FALSE(screen->itemObject->IsActiveSelf());
  EXPECT_FLOAT_EQ(screen->GreyStrength(), 0) << "the colour is back";
}

TEST_F(EndOfLevelScreenTest, AFlightShowsTheFledHeaderInSlowMotionAndLosesTheItem) {
  end->lostLevelItem = CreateAsset<HeroUpgradeDefinition>("Lost Sword");
  end->preProcess(island, Reason::Fled);
  screen->sceneObject->SetActive(true);
  RunFor(1);
  EXPECT_TRUE(screen->fledheader->IsActiveSelf());
  EXPECT_FALSE(screen->defeatHeader->IsActiveSelf());
  EXPECT_TRUE(TimeManager::HasTimeScaleRequest(screen.Get()));
  EXPECT_TRUE(screen->defeatCard->Playing());
  EXPECT_GT(screen->GreyStrength(), 0.5f);
  std::vector<std::string> heard;
  for (int frame = 0; frame < 300; ++frame) {
    RunFrames();
    for (std::string& name : sounds.Take()) heard.push_back(std::move(name));
  }
  EXPECT_THAT(heard, testing::Contains("UI/InGame/LooseItem"));
  EXPECT_THAT(heard, testing::Not(testing::Contains("UI/InGame/FoundItem")));
  EXPECT_FALSE(screen->itemObject->IsActiveSelf()) << "off once its loss has played";
  screen->sceneObject->SetActive(false);
  EXPECT_FALSE(TimeManager::HasTimeScaleRequest(screen.Get()));
}

TEST_F(EndOfLevelScreenTest, AWipeStopsTheSequenceAndTakesTheGreyAway) {
  end->preProcess(island, Reason::Wiped);
  screen->sceneObject->SetActive(true);
  RunFor(1.5f);
  ASSERT_TRUE(screen->IsGrey());
  EXPECT_TRUE(screen->defeatHeader->IsActiveSelf());
  screen->OnWipe(island);
  EXPECT_FLOAT_EQ(screen->GreyStrength(), 0);
  sounds.Take();
  RunFor(5);
  EXPECT_THAT(sounds.Take(), testing::IsEmpty()) << "nothing of the sequence runs on";
  EXPECT_FLOAT_EQ(screen->GreyStrength(), 0);
}

TEST_F(EndOfLevelScreenTest, KillsRestartAtEachSetUpAndAKindAbsentIsHiddenOnBothRows) {
  VikingAgent::onAnyFinalDeath(kinds[1]);
  const auto infoOf = [&](const Ref<VikingReference>& kind) {
    for (const EnemyLineupIntro::VikingInfo& info : intro->Infos())
      if (info.vikingReference == kind) return info;
    return EnemyLineupIntro::VikingInfo{};
  };
  EXPECT_EQ(infoOf(kinds[1]).kills, 1);
  node->enemies = {kinds[0]};
  intro->OnSetup(island);
  EXPECT_EQ(infoOf(kinds[1]).kills, 0);
  EXPECT_FALSE(infoOf(kinds[1]).onIsland);
  EXPECT_FALSE(infoOf(kinds[1]).intro->sceneObject->IsActiveSelf());
  EXPECT_TRUE(infoOf(kinds[0]).intro->sceneObject->IsActiveSelf());
  EnemyLineup& row = *screen->victoryCard->GetComponentInChildren<EnemyLineup>(Inactive::Include);
  row.Prepare();
  std::vector<bool> shown;
  for (const Ref<AgentInfo>& icon : row.Icons())
    if (icon->vikingReference == kinds[0] || icon->vikingReference == kinds[1])
      shown.push_back(icon->sceneObject->IsActiveSelf());
  EXPECT_THAT(shown, testing::ElementsAre(true, false));
}

// The card's turns play on the holder of a head, so a big raider's head keeps its size through
// them: half again as tall a raider, a quarter again as big a head.
TEST_F(EndOfLevelScreenTest, ABigRaidersHeadKeepsItsSizeThroughTheTurns) {
  const Ref<Agent> big = Make<Agent>();
  big->SetScale(1.5f);
  kinds[1]->viking = big;
  VikingAgent::onAnyFinalDeath(kinds[1]);
  Play(Reason::Won, 11);
  EnemyLineup& row = *screen->victoryCard->GetComponentInChildren<EnemyLineup>(Inactive::Include);
  Ref<AgentInfo> icon;
  for (const Ref<AgentInfo>& each : row.Icons())
    if (each->vikingReference == kinds[1]) icon = each;
  ASSERT_TRUE(icon && icon->image);
  EXPECT_EQ(icon->image->transform->LocalScale(), Vec3(1.25f));
  EXPECT_EQ(icon->image->transform->Parent()->LocalScale(), Vec3(1)) << "turned to the player";
}

using EndOfLevelInTheLevel = test::EngineTest;

// The level's end state, as the scene binds it, frames the island in the screen's own area.
TEST_F(EndOfLevelInTheLevel, TheEndStateFramesTheIslandWhereTheScreenLeavesRoom) {
  Profile::GameInit();
  Make<UIManager>();
  Scenes::Load("IslandGameplay");
  RunFrames();
  const Ref<IslandGameplayManager> manager = FindFirst<IslandGameplayManager>(Inactive::Include);
  const Ref<IslandUIManager> hub = FindFirst<IslandUIManager>(Inactive::Include);
  const Ref<EndOfLevelUIRoot> screen = FindFirst<EndOfLevelUIRoot>(Inactive::Include);
  ASSERT_TRUE(manager && manager->states && hub && hub->islandViewfinder() && screen);
  ASSERT_NE(hub->islandViewfinder()->currentTarget(), screen->IslandCameraArea);
  manager->states->EndOfLevel->SetActive(true);
  EXPECT_EQ(hub->islandViewfinder()->currentTarget(), screen->IslandCameraArea);
  EXPECT_FALSE(manager->states->Selectable->IsActive());
  manager->states->EndOfLevel->SetActive(false);
}

}  // namespace
}  // namespace skerwind
