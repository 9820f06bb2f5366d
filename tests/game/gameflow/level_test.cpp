/*
 * Plays the end of a level on a real campaign's start level and checks what it leaves in the
 * campaign save and the user's profile. The fixture builds the campaign, hangs an end, a leaver
 * and an island on a level manager, and lets each test add fake squads whose answers it sets by
 * hand. A reason set on the end then flows through the leaver's profile update into heroes, level
 * records and statistics. A derived fixture adds the component that judges whether the level is
 * wiped, fled or won. The profile's fields are global, so the fixture sets them before each test
 * and clears them after it.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_prefs.h"
#include "game/campaign/checkpoint_house.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_stats.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/units/agent.h"
#include "game/world/audio/audio_state_listener.h"
#include "lab/campaigns.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using Reason = EndOfLevel::Reason;
using Checkpoint = LevelState::CheckpointState;

/// A player's squad that says what the test tells it.
class FakePlayerSquad : public Squad, public IPlayerSquad {
 public:
  REFLECT(FakePlayerSquad, Squad);

  Shared<HeroDefinition> HeroRecord() const override { return hero; }
  bool HasHeroAgent() const override { return heroPresent; }
  bool SquadAlive() const override { return heroPresent; }
  bool HasEvacuation() const override { return true; }
  EvacuationState Evacuation() const override { return evacuation; }
  int StoneCoins() const override { return 0; }
  Ref<Transform> StoneCoinSpawn() const override { return {}; }
  std::vector<Ref<DispensedCoin>>* StoneCoinsShown() override { return nullptr; }

  Shared<HeroDefinition> hero;
  bool heroPresent = true;
  EvacuationState evacuation = EvacuationState::None;
};

DECLARE(FakePlayerSquad) {}

/// A level's manager with its end and its leaver, on an island of a real campaign's start level.
class LevelTest : public test::EngineTest {
 protected:
  // The campaign is made in two steps, Create and then Setup, each run to its end by Finish,
  // before its save, heroes and start level are read. The seed is fixed so that each test meets
  // the same map.
  LevelTest() {
    const Ref<Campaign> campaign = Instantiate(Assets::Template<Campaign>("Campaign"));
    auto made = std::make_shared<CampaignSave>();
    made->seed = 5;
    campaign->Create(made).Finish();
    campaign->Setup(made).Finish();
    save = campaign->CampaignSave();
    // Tests pick heroes by index, so the roster must hold some. An empty one gets three recruited
    // heroes with ids 0 to 2, which makes AddSquad(0) and AddSquad(1) valid.
    if (save->heroes.empty()) {
      for (int id = 0; id < 3; ++id) {
        save->heroes.push_back(std::make_shared<HeroDefinition>(id));
        save->heroes.back()->recruited = true;
      }
    }
    node = campaign->StartLevel();
    Profile::campaign = save;
    Profile::userSave = std::make_shared<UserSave>();

    manager = Make<IslandGameplayManager>();
    end = manager->sceneObject->AddComponent<EndOfLevel>();
    leaver = manager->sceneObject->AddComponent<LevelLeaver>();
    manager->endOfLevel = end;
    manager->levelLeaver = leaver;
    end->OnAwake(manager);
    leaver->OnAwake(manager);

    island = Make<Island>();
    island->levelNode = node;
    island->english = Make<Faction>(island->transform);
    island->vikings = Make<Faction>(island->transform);
  }

  // Both profile fields outlive the fixture, so a test that left them set would pass its campaign
  // on to the next one.
  ~LevelTest() override {
    Profile::campaign = nullptr;
    Profile::userSave = nullptr;
  }

  // The squad holds the save's own hero record, not a copy, so a hero lost by the squad is lost in
  // the save as well. An index past the roster throws out of at().
  Ref<FakePlayerSquad> AddSquad(int heroIndex) {
    const Ref<FakePlayerSquad> squad = Make<FakePlayerSquad>(island->english->transform);
    squad->hero = save->heroes.at(heroIndex);
    squad->faction = island->english;
    island->english->allSquads.push_back(squad);
    return squad;
  }

  // Hands the island to the end and the leaver. What they take from the level at setup, such as
  // its item, must be in place by then; squads may still be added later, as the win condition
  // tests do.
  void Start() {
    end->OnSetup(island);
    leaver->OnSetup(island);
  }

  /// Brings in what a campaign's levels are made from.
  lab::CampaignMaker maker;
  Shared<CampaignSave> save;
  Ref<LevelNode> node;
  Ref<IslandGameplayManager> manager;
  Ref<EndOfLevel> end;
  Ref<LevelLeaver> leaver;
  Ref<Island> island;
};

TEST_F(LevelTest, AbandoningCountsOneVisitAndLosesTheHeroesStillOnTheIsland) {
  const Ref<FakePlayerSquad> stays = AddSquad(0);
  const Ref<FakePlayerSquad> sails = AddSquad(1);
  sails->evacuation = EvacuationState::Confirmed;
  const HeroDefinition& stayer = *stays->hero;
  const HeroDefinition& sailor = *sails->hero;
  const int usedBefore = stayer.timesUsedThisTurn;
  Start();

  leaver->GiveUpLevel();

  EXPECT_EQ(end->reason, Reason::Wiped);
  // Once each, through the profile's update alone.
  EXPECT_EQ(stayer.timesUsedThisTurn, usedBefore + 1);
  EXPECT_EQ(stayer.Stats().Get(IHeroStats::Counter::IslandsVisited), 1);
  EXPECT_EQ(sailor.Stats().Get(IHeroStats::Counter::TimesFled), 1);
  EXPECT_EQ(save->battleCount, 1);
  // The hero who stayed is dead, with the level where it fell; the one who sailed lives.
  EXPECT_FALSE(stayer.Alive());
  EXPECT_EQ(stayer.deathLevelId, node->LevelStateRecord()->index);
  EXPECT_TRUE(sailor.Alive());
  EXPECT_EQ(save->stats->islandsLost, 1);
}

TEST_F(LevelTest, AbandoningLosesTheItemAndTheCheckpointAsAWipeDoes) {
  const auto item = CreateAsset<HeroUpgradeDefinition>("Abandoned Prize");
  LevelState& level = *node->LevelStateRecord();
  level.SetItem(item);
  level.checkpointState = Checkpoint::Available;
  const Ref<Village> village = Make<Village>(island->transform);
  village->checkpointHouse = Make<CheckpointHouse>(village->transform);
  village->checkpointHouse->house = village->checkpointHouse->sceneObject->AddComponent<House>();
  island->village = village;
  AddSquad(0);
  Start();
  // Without this check the null levelItem below would prove nothing, since it would also be null
  // if setup had never picked the item up.
  ASSERT_EQ(end->levelItem, item);
  const size_t inventoryBefore = save->inventory.size();

  leaver->GiveUpLevel();

  EXPECT_EQ(end->levelItem, nullptr);
  EXPECT_EQ(end->lostLevelItem, item);
  EXPECT_EQ(save->inventory.size(), inventoryBefore);
  EXPECT_EQ(Profile::userSave->inventory->Get(item), nullptr);
  EXPECT_EQ(level.checkpointState, Checkpoint::Destroyed);
  EXPECT_EQ(save->stats->checkpointsLost, 1);
}

TEST_F(LevelTest, AHeroGivenUpIsNotRecruitedAndBringsNothingToTheInventory) {
  // The level's own hero waits unrecruited; its squad still lives when the level is abandoned.
  const Ref<FakePlayerSquad> squad = AddSquad(0);
  squad->hero->recruited = false;
  const auto upgrade = CreateAsset<HeroUpgradeDefinition>("Local Sword");
  squad->hero->AddUpgrade(*upgrade, 1);
  Start();

  leaver->GiveUpLevel();

  EXPECT_FALSE(squad->hero->recruited);
  EXPECT_FALSE(squad->hero->Alive());
  EXPECT_EQ(squad->hero->deathLevelId, node->LevelStateRecord()->index);
  EXPECT_EQ(Profile::userSave->inventory->Get(upgrade), nullptr);
  // The start level's first visit counts the roster that is left, and nobody more.
  EXPECT_EQ(save->stats->heroesRecruited, save->GetNumAvailableHeroes());
}

TEST_F(LevelTest, FleeingUnlocksTheNeighbourNearestTheEnd) {
  AddSquad(0)->evacuation = EvacuationState::Confirmed;
  Start();
  end->Evacuated();
  ASSERT_EQ(end->reason, Reason::Fled);
  // The candidates are gathered before the update, because unlocking one would drop it from the
  // filter: they are neighbours still locked and not behind the frontier.
  std::vector<Ref<LevelNode>> open;
  for (const Ref<LevelNode>& level : node->ConnectedLevels())
    if (!level->LevelStateRecord()->Unlocked() && !level->IsBehindFrontier()) open.push_back(level);
  ASSERT_FALSE(open.empty());

  leaver->UpdateProfile();

  int unlocked = 0;
  Ref<LevelNode> nearest;
  // Only a strictly smaller stepsFromEnd replaces the choice, so the first of several equals
  // stays. Steps of 4, 3 and 3 settle on the second neighbour, and exactly that one must be
  // unlocked while the other two stay closed.
  for (const Ref<LevelNode>& level : open) {
    if (!nearest ||
        level->LevelStateRecord()->stepsFromEnd < nearest->LevelStateRecord()->stepsFromEnd)
      nearest = level;
    unlocked += level->LevelStateRecord()->Unlocked() ? 1 : 0;
  }
  EXPECT_EQ(unlocked, 1);
  EXPECT_TRUE(nearest->LevelStateRecord()->Unlocked());
  EXPECT_EQ(node->lastReason, static_cast<int>(Reason::Fled));
  EXPECT_EQ(save->stats->islandsFled, 1);
}

TEST_F(LevelTest, CompletingALevelThatNeverEndedFailsBeforeAnythingIsWritten) {
  AddSquad(0);
  Start();
  EXPECT_THROW(leaver->UpdateProfile(), std::logic_error);
  // Abandoning a level raises this count to 1, so a zero here shows that the update threw before
  // it wrote the battle down.
  EXPECT_EQ(save->battleCount, 0);
}

TEST_F(LevelTest, AReplayBringsBackTheHeroesAndStatisticsOfThePlayEveryTime) {
  HeroDefinition& hero = *save->heroes.at(0);
  const int used = hero.timesUsedThisTurn;
  manager->CacheProfileStates(*save);
  // Two rounds tell a copy from a handed-out snapshot. Each round raises the use count by 3 and
  // the islands visited by 7, and each restore must bring back the first values. If the first
  // restore put the snapshot's own records into the save, the second round would change them too,
  // and its restore would leave the count 3 too high.
  for (int replay = 0; replay < 2; ++replay) {
    save->heroes.at(0)->SetAlive(false);
    save->heroes.at(0)->timesUsedThisTurn += 3;
    save->stats->islandsVisited += 7;

    manager->RestoreProfileStates(*save);

    EXPECT_TRUE(save->heroes.at(0)->Alive());
    EXPECT_EQ(save->heroes.at(0)->timesUsedThisTurn, used);
    EXPECT_EQ(save->stats->islandsVisited, 0);
  }
  // The restored heroes are new records, so that the snapshot stays as it was taken.
  EXPECT_NE(save->heroes.at(0).get(), &hero);
  manager->ClearProfileStates();
  EXPECT_THROW(manager->RestoreProfileStates(*save), std::logic_error);
}

TEST_F(LevelTest, TheEndOfTheFinalIslandOpensTheVictoryInsteadOfTheEndScreens) {
  const Ref<Campaign> campaign = node->GetCampaign();
  island->levelNode = campaign->EndLevel();
  manager->states = manager->sceneObject->AddComponent<IslandStateTree>();
  const Ref<SceneObject> holder = SceneObject::Create("States", manager->transform);
  const auto state = [&](const char* name) {
    return SceneObject::Create(name, holder->transform)->AddComponent<State>();
  };
  manager->states->gameWon = state("Won");
  manager->states->EndOfLevel = state("End");
  manager->states->gameWon->SetActiveSilently(false);
  manager->states->EndOfLevel->SetActiveSilently(false);
  int postProcessed = 0;
  end->postProcess.Add(manager, [&postProcessed](Ref<Island>) { ++postProcessed; });
  AddSquad(0);
  Start();

  end->AllVikingsKilled();

  EXPECT_EQ(end->gameOverReason, GameOverReason::Won);
  EXPECT_TRUE(manager->states->gameWon->IsActive());
  EXPECT_FALSE(manager->states->EndOfLevel->IsActive());
  EXPECT_EQ(postProcessed, 0);
}

// Adds the judge of the level's outcome and the running state it depends on. The states exist
// before the judge wakes, and Start is already called here, so the tests add their squads and
// raiders to a level that has been set up.
class WinConditionsTest : public LevelTest {
 protected:
  WinConditionsTest() {
    manager->states = manager->sceneObject->AddComponent<IslandStateTree>();
    manager->states->running =
        SceneObject::Create("Running", manager->transform)->AddComponent<State>();
    conditions = manager->sceneObject->AddComponent<IslandWinConditions>();
    conditions->OnAwake(manager);
    conditions->OnSetup(island);
    Start();
    // A living agent on each side, so that neither faction counts as empty.
    english = Make<Agent>(island->english->transform);
    island->english->agents.push_back(english);
  }

  Ref<Agent> english;
  Ref<IslandWinConditions> conditions;
};

// The raiders' faction holds no agents here, so a win is possible in each row and the order of the
// checks decides. With no hero left the result is Wiped, and with the one squad Confirmed it is
// Fled, though Won would fit too. Requested still counts as standing on the island and gives Won,
// while Departed gives no result yet.
TEST_F(WinConditionsTest, HeroesLostComeBeforeFleeingAndFleeingBeforeWinning) {
  struct Case {
    const char* what;
    bool heroPresent;
    EvacuationState evacuation;
    Reason expected;
  };
  const Case cases[] = {
      {"the last hero falls as the last raider does", false, EvacuationState::None, Reason::Wiped},
      {"every hero has sailed", true, EvacuationState::Confirmed, Reason::Fled},
      {"a hero stands on the island", true, EvacuationState::Requested, Reason::Won},
      {"every hero has only departed", true, EvacuationState::Departed, Reason::None},
  };
  const Ref<FakePlayerSquad> squad = AddSquad(0);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    squad->heroPresent = test.heroPresent;
    squad->evacuation = test.evacuation;
    // The end and the running state keep what the previous row left, so both are put back before
    // the next judgement.
    end->reason = Reason::None;
    manager->states->running->SetActive(true);
    conditions->Update();
    EXPECT_EQ(end->reason, test.expected);
  }
}

TEST_F(WinConditionsTest, NothingEndsWhileTheLevelIsNotRunning) {
  AddSquad(0)->heroPresent = false;
  // The hero is gone, which would end a running level as Wiped; the reason stays None because the
  // running state is off.
  manager->states->running->SetActiveSilently(false);
  conditions->Update();
  EXPECT_EQ(end->reason, Reason::None);
  // A faction without agents has lost all its heroes.
  island->english->agents.clear();
  EXPECT_TRUE(conditions->AllHeroesDead());
}

TEST_F(WinConditionsTest, RaidersLeftWithdrawOnceNothingHasFallenForTwoMinutesAfterTheLastWave) {
  AddSquad(0);
  const Ref<Raid> raid = Make<Raid>(island->transform);
  const Ref<Wave> wave = Make<Wave>(raid->transform);
  // The wave counts as still to land until haveAllSpawned is set, and that holds the withdrawal
  // back.
  raid->waves.push_back(wave);
  island->raid = raid;
  // An archer who stands and shoots at shields that turn every arrow.
  const Ref<Agent> archer = Make<Agent>(island->vikings->transform);
  archer->faction = island->vikings;
  archer->squad = Make<Squad>(island->vikings->transform);
  island->vikings->agents.push_back(archer);
  manager->states->running->SetActive(true);

  // However long the raid still has a wave to land, nobody gives up.
  RunFor(300);
  EXPECT_EQ(island->vikings->agents.size(), 1u);
  wave->haveAllSpawned = true;
  RunFor(100);
  // Anything that changes on the island starts the count again: here a defender more.
  const Ref<Agent> landed = Make<Agent>(island->english->transform);
  island->english->agents.push_back(landed);
  RunFor(100);
  EXPECT_EQ(island->vikings->agents.size(), 1u);
  EXPECT_EQ(end->reason, Reason::None);
  // These 25 seconds bring the time since the landing to 125, past the two minutes. The check
  // before came 100 seconds after the landing but 200 after the last wave had spawned, so it
  // passes only because the new agent restarted the count.
  RunFor(25);
  EXPECT_TRUE(island->vikings->agents.empty());
  EXPECT_EQ(end->reason, Reason::Won);
}

TEST_F(LevelTest, APauseAndAResumeInOneFrameCollapseIntoTheFirst) {
  manager->states = manager->sceneObject->AddComponent<IslandStateTree>();
  manager->states->pause = SceneObject::Create("Pause", manager->transform)->AddComponent<State>();
  manager->states->pause->SetActiveSilently(false);
  const Ref<LevelPauser> pauser = manager->sceneObject->AddComponent<LevelPauser>();
  pauser->OnAwake(manager);
  std::vector<bool> changes;
  pauser->onPauseChanged.Add(manager, [&changes](bool paused) { changes.push_back(paused); });

  // The second request falls in the frame of the first and is dropped, so the level stays paused,
  // with the pause state on and the pauser's time scale request held.
  pauser->SetPause(true, false);
  pauser->SetPause(false, false);
  EXPECT_TRUE(pauser->IsPaused());
  EXPECT_TRUE(manager->states->pause->IsActive());
  EXPECT_TRUE(TimeManager::HasTimeScaleRequest(DelegateOwner(pauser)));

  RunFrames(1);
  // A pause while already paused changes nothing and is not announced. Nor does it use up the
  // frame: the resume right after it, with no frame run between, takes effect.
  pauser->SetPause(true, false);
  EXPECT_EQ(changes, std::vector<bool>{true});

  pauser->SetPause(false, false);
  EXPECT_FALSE(pauser->IsPaused());
  EXPECT_FALSE(manager->states->pause->IsActive());
  EXPECT_FALSE(TimeManager::HasTimeScaleRequest(DelegateOwner(pauser)));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// None has a term of its own, the error text, while a value outside the known ones, such as 9,
// throws.
TEST(DifficultyLocTerm, NamesEachDifficultyAndRefusesOthers) {
  EXPECT_EQ(DifficultyLocTerm(Difficulty::None), "UI/COMMON/ERROR");
  EXPECT_EQ(DifficultyLocTerm(Difficulty::VeryHard), "SETTINGS/DIFFICULTY/VERY_HARD");
  EXPECT_THROW(DifficultyLocTerm(static_cast<Difficulty>(9)), std::logic_error);
}

TEST_F(LevelTest, TheLevelsMusicRefusesAnEndWithoutAReason) {
  const Ref<AudioStateListener> listener = Make<AudioStateListener>();
  EXPECT_NO_THROW(listener->OnLevelEnd(island, Reason::Fled));
  EXPECT_THROW(listener->OnLevelEnd(island, Reason::None), std::logic_error);
}

}  // namespace
}  // namespace skerwind
