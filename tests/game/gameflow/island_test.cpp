/*
 * Takes an island through set-up, entry, play, reset, wipe, leaving and destruction, and checks
 * which hooks run, in what order and with which random numbers. A recording component under the
 * island notes each call in lists owned by the fixture, which sets the island up before every
 * test; the tests then step the island's routines to their end by hand and compare the lists. The
 * last test does without the recorder and plays a generated island with real ships. The campaign's
 * current level, the shader globals, the random stream and the generator's build blockers are
 * shared state that the island changes and must put right.
 */
#include "game/gameflow/island/island.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/gfx/shader_globals.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/core/faction.h"
#include "game/world/ships/squad_evacuation_location.h"
#include "lab/island_trial.h"
#include "support/engine_test.h"

namespace skerwind {

/// Writes down every hook that the island calls on it; its routines yield `records` records each,
/// and each of them draws a number from the global stream.
class HookLog : public IslandComponent,
                public IIslandAwake,
                public IIslandProcessor,
                public IIslandFirstEnter,
                public IIslandEnter,
                public IIslandPlay,
                public IIslandReset,
                public IIslandWipe,
                public IIslandLeave,
                public IIslandDestroyEntered,
                public IIslandDestroy {
 public:
  REFLECT(HookLog, IslandComponent);

  void OnIslandAwake(Ref<Island>) override { Note("awake"); }
  Routine<GenInfo> OnIslandProcess(Ref<Island>, const SavedWave&) override {
    return Steps("process");
  }
  Routine<GenInfo> OnIslandFirstEnter(Ref<Island>) override { return Steps("first"); }
  Routine<GenInfo> OnIslandEnter(Ref<Island>) override { return Steps("enter"); }
  Routine<GenInfo> OnIslandPlay(Ref<Island>) override { return Steps("play"); }
  Routine<GenInfo> OnIslandReset(Ref<Island>) override { return Steps("reset"); }
  Routine<GenInfo> OnIslandWipe(Ref<Island>) override { return Steps("wipe"); }
  Routine<GenInfo> OnIslandLeave(Ref<Island>) override { return Steps("leave"); }
  void OnIslandDestroyEntered(Ref<Island>) override { Note("destroyEntered"); }
  void OnIslandDestroy(Ref<Island>) override { Note("destroy"); }

  // Shared by every instance, so that one list shows the order of calls across components. Null
  // switches the recording off; the lists belong to the fixture, which sets and clears the
  // pointers.
  static inline std::vector<std::string>* log = nullptr;
  static inline std::vector<float>* draws = nullptr;
  int records = 1;
  /// Work that each record stands for, so that entry slices end between them.
  std::chrono::milliseconds work{0};

 private:
  void Note(std::string what) {
    // The prefix is the name of the object, which lets a test tell a hook on an object named Late
    // from the fixture's two.
    if (log) log->push_back(Name() + "." + what);
  }
  // The text is taken by value because the coroutine outlives the call that made it; a reference
  // to the caller's temporary would dangle after the first yield.
  Routine<GenInfo> Steps(std::string what) {
    Note(what);
    for (int i = 0; i < records; ++i) {
      if (draws) draws->push_back(Random::Value());
      // Slept before the yield, so that the time counts towards the step that produced the record.
      std::this_thread::sleep_for(work);
      co_yield GenInfo(fmt::format("{} {}", what, i + 1));
    }
  }
};

DECLARE(HookLog) {}

namespace {

using testing::ElementsAre;

class IslandLife : public test::EngineTest {
 protected:
  IslandLife() {
    HookLog::log = &log;
    HookLog::draws = &draws;
    const auto campaignObject = SceneObject::Create("Campaign");
    campaign = campaignObject->AddComponent<Campaign>();
    auto save = std::make_shared<CampaignSave>();
    // Close to the largest int, 2147483647, so that adding a multiple of the level's index can run
    // past it.
    save->seed = 2000000000;
    campaign->SetCampaignSave(save);
    level = Make<LevelNode>(campaignObject->transform);
    auto state = std::make_shared<LevelState>();
    state->index = 200;
    state->rectMinX = 4;
    state->rectMinY = 8;
    state->rectWidth = 16;
    state->rectHeight = 32;
    level->Setup(state);
    island = Make<Island>();
    // Two hooks of the same kind, so that the log shows a stage finishing for both before the next
    // one starts.
    first = Make<HookLog>(island->transform);
    second = Make<HookLog>(island->transform);
    wave->savedWave = std::make_shared<SavedWave>(Vec3(6, 2, 6), 0);
  }

  // The static pointers would otherwise point into a destroyed fixture. The blockers are cleared
  // too, since several tests enter the island and never leave it, and a blocker left behind would
  // carry over into the next test.
  ~IslandLife() override {
    HookLog::log = nullptr;
    HookLog::draws = nullptr;
    IslandGenerator::buildBlockers.clear();
  }

  /// Steps a routine to its end, returning how many steps it yielded.
  template <class T>
  static int Run(Routine<T> routine) {
    // Counts the yields only; the last call, which returns false, is not a step.
    int steps = 0;
    while (routine.Step()) ++steps;
    return steps;
  }

  // Every test therefore starts with an island that is set up and a log that already holds the
  // awake and process calls, which is why most tests clear the log first.
  void SetUp() override { Run(island->SetupRoutine(level, wave)); }

  std::vector<std::string> log;
  std::vector<float> draws;
  Ref<Campaign> campaign;
  Ref<LevelNode> level;
  Ref<Island> island;
  Ref<HookLog> first;
  Ref<HookLog> second;
  std::shared_ptr<MultiWave> wave = std::make_shared<MultiWave>("Trial", Vec3Int(6, 2, 6), 1, 0, 0,
                                                                0, std::vector<std::string>{});
};

TEST_F(IslandLife, SetUpWakesAndProcessesInOrderThenSwitchesTheIslandOff) {
  EXPECT_THAT(log,
              ElementsAre("HookLog.awake", "HookLog.awake", "HookLog.process", "HookLog.process"));
  EXPECT_EQ(island->state, Island::State::Idle);
  EXPECT_TRUE(island->generated);
  EXPECT_EQ(island->size, Vec3(6, 2, 6));
  EXPECT_EQ(island->levelNode, level);
  EXPECT_EQ(first->island(), island);
  // The hooks for entry are gathered during set-up, one for each of the two components.
  EXPECT_EQ(island->enterers.size(), 2u);
  EXPECT_FALSE(island->sceneObject->IsActiveSelf());
}

TEST_F(IslandLife, AProcessorCostsOneStepMoreThanItsOwnRepeatingItsLastRecord) {
  // The fixture's own island has already been set up, so a second one is needed to watch the steps
  // one at a time.
  const auto other = Make<Island>();
  const auto processor = Make<HookLog>(other->transform);
  processor->records = 3;
  Routine<GenInfo> setup = other->SetupRoutine(level, wave);
  std::vector<std::string> texts;
  while (setup.Step()) texts.emplace_back(setup.Current().Text());
  // One step to hand the island to its component, four for the processor, three to finish.
  EXPECT_THAT(texts,
              ElementsAre("", "process 1", "process 2", "process 3", "process 3", "", "", ""));
}

TEST_F(IslandLife, OnlyTheFirstEntryRunsTheFirstEntryHooksAndDropsTheLayout) {
  log.clear();
  Run(island->EnterIslandLoading());
  EXPECT_TRUE(island->sceneObject->IsActiveSelf());
  EXPECT_TRUE(island->hasBeenEnteredBefore);
  EXPECT_EQ(island->savedWave, nullptr);
  EXPECT_EQ(island->state, Island::State::Playing);
  EXPECT_EQ(campaign->currentLevel, level);
  EXPECT_THAT(log, ElementsAre("HookLog.first", "HookLog.first", "HookLog.enter", "HookLog.enter"));
  EXPECT_EQ(ShaderGlobals().GetVector("_WaveSize"), Vec4(6, 2, 6, 0));
  // The rectangle goes out as its two corners, not as corner and size: 4 + 16 = 20 and 8 + 32 =
  // 40.
  EXPECT_EQ(ShaderGlobals().GetVector("_LevelRect"), Vec4(4, 8, 20, 40));
  // The building of other islands waits while this one is played.
  EXPECT_THAT(IslandGenerator::buildBlockers, ElementsAre(island.Get()));

  Run(island->LeaveIsland());
  EXPECT_FALSE(island->sceneObject->IsActiveSelf());
  EXPECT_EQ(campaign->currentLevel, nullptr);
  EXPECT_TRUE(IslandGenerator::buildBlockers.empty());

  // The second entry finds the island marked as entered, so only the ordinary entry hooks are left
  // to run.
  log.clear();
  Run(island->EnterIslandLoading());
  EXPECT_THAT(log, ElementsAre("HookLog.enter", "HookLog.enter"));
}

TEST_F(IslandLife, EnteringAndPlayingDrawFromTheLevelsOwnStreamAndPutTheOutsideStreamBack) {
  // 2000000000 + 200 × 98765 and 2000000000 + 200 × 7652132, both past 2^31.
  const int enterSeed = static_cast<int>(2000000000u + 200u * 98765u);
  // Added as unsigned, where running over wraps instead of being undefined. The entry sum,
  // 2000000000 + 19753000 = 2019753000, still fits an int; this one is 3530426400 and becomes
  // 3530426400 − 4294967296 = −764540896.
  const int playSeed = static_cast<int>(2000000000u + 200u * 7652132u);
  EXPECT_EQ(island->LevelSeed(Island::kEnterSeedFactor), enterSeed);
  EXPECT_EQ(island->LevelSeed(Island::kPlaySeedFactor), playSeed);

  draws.clear();
  // Two milliseconds longer than a slice, so each record uses up a slice by itself. Two
  // first-entry and two entry records make at least four slices.
  first->work = second->work = std::chrono::milliseconds(Island::kEnterSliceMilliseconds + 2);
  Random::Seed(5);
  const Random::State outside = Random::GetState();
  Routine<std::shared_ptr<SceneLoad>> entering = island->EnterIslandLoading();
  // Each hook's work ends a slice; whatever else draws between the slices, the entry hooks draw
  // what the level gives.
  int slices = 0;
  while (entering.Step()) {
    // Draws from the outside stream between slices. If the entry did not keep its own stream
    // apart, the hooks' later numbers would shift.
    Random::Value();
    ++slices;
  }
  EXPECT_GE(slices, 4);
  Random::SetState(outside);
  std::vector<float> expected;
  {
    const Random::ScopedSeed seeded(enterSeed);
    // Four numbers in a row from one seed: the first-entry and entry hooks share a single unbroken
    // stream and are not seeded anew for each hook.
    for (int i = 0; i < 4; ++i) expected.push_back(Random::Value());
  }
  EXPECT_EQ(draws, expected);

  draws.clear();
  Random::Seed(9);
  const Random::State beforePlay = Random::GetState();
  Run(island->PlayIsland());
  EXPECT_EQ(Random::GetState(), beforePlay);
  expected.clear();
  {
    const Random::ScopedSeed seeded(playSeed);
    // Play has one record from each of the two hooks, hence two numbers, starting afresh from the
    // play seed.
    for (int i = 0; i < 2; ++i) expected.push_back(Random::Value());
  }
  EXPECT_EQ(draws, expected);
}

TEST_F(IslandLife, EntryLeavesTheOutsideStreamAsItFoundIt) {
  Random::Seed(77);
  const Random::State before = Random::GetState();
  // Nothing else draws between the steps here, so the state can be compared directly before and
  // after.
  Run(island->EnterIslandLoading());
  EXPECT_EQ(Random::GetState(), before);
}

TEST_F(IslandLife, PlayMakesARunContainerThatWipeDestroys) {
  Run(island->EnterIslandLoading());
  log.clear();
  Run(island->PlayIsland());
  ASSERT_TRUE(island->runContainer);
  // Hung under the run container to show that whatever a run puts there goes with it.
  const Ref<SceneObject> spawned = SceneObject::Create("Arrow", island->runContainer);
  Run(island->ResetIsland());
  Run(island->WipeIsland());
  // Destroyed objects are gone only once frames have run; after that the references to them test
  // as false.
  RunFrames();
  EXPECT_FALSE(spawned);
  EXPECT_FALSE(island->runContainer);
  EXPECT_THAT(log, ElementsAre("HookLog.play", "HookLog.play", "HookLog.reset", "HookLog.reset",
                               "HookLog.wipe", "HookLog.wipe"));
}

TEST_F(IslandLife, HooksAddedAfterSetUpAreCalledOnlyWhenTheIslandIsDestroyed) {
  // Added after set-up has gathered its hooks, so entry, play, wipe and leaving pass it by.
  SceneObject::Create("Late", island->transform)->AddComponent<HookLog>();
  log.clear();
  Run(island->EnterIslandLoading());
  Run(island->PlayIsland());
  Run(island->WipeIsland());
  Run(island->LeaveIsland());
  EXPECT_THAT(log, testing::Not(testing::Contains(testing::StartsWith("Late."))));
  log.clear();
  // Destruction does reach the late hook. All the hooks for an entered island come first, and only
  // then the general ones.
  island->DestroyIsland();
  EXPECT_THAT(log,
              ElementsAre("HookLog.destroyEntered", "HookLog.destroyEntered", "Late.destroyEntered",
                          "HookLog.destroy", "HookLog.destroy", "Late.destroy"));
}

// The hook for entered islands is left out because there was no entry to undo.
TEST_F(IslandLife, AnIslandNeverEnteredCallsOnlyTheDestroyHooks) {
  log.clear();
  island->DestroyIsland();
  EXPECT_THAT(log, ElementsAre("HookLog.destroy", "HookLog.destroy"));
  RunFrames();
  EXPECT_FALSE(island);
}

TEST_F(IslandLife, AnIslandWithoutHooksStillEntersInAFewSteps) {
  const auto bare = Make<Island>();
  Run(bare->SetupRoutine(level, wave));
  // An upper bound rather than an exact count, as only the absence of needless waiting matters.
  EXPECT_LE(Run(bare->EnterIslandLoading()), 3);
  EXPECT_TRUE(bare->sceneObject->IsActiveSelf());
  EXPECT_EQ(ShaderGlobals().GetVector("_WaveSize"), Vec4(6, 2, 6, 0));
}

using IslandPlay = test::EngineTest;

TEST_F(IslandPlay, TheLaunchedShipsBecomePlacesToFleeTo) {
  Scenes::Load("Modules");
  lab::IslandTrial trial({.seed = 7,
                          .size = {9, 2, 9},
                          .minimumBeach = 6,
                          .coinTarget = 9,
                          .waves = 1,
                          .bountyPerWave = 30,
                          .enemies = {"Sword"}});
  trial.Run();
  const Ref<Island> island = trial.island();
  ASSERT_TRUE(island);
  const Ref<SceneObject> loop = Instantiate(Assets::Template<SceneObject>("UnitLoop"));
  const auto sides = loop->GetComponentsInChildren<Faction>();
  // The template's children give the two sides in order, English first; at() throws if one is
  // missing.
  island->english = sides.at(0);
  island->vikings = sides.at(1);

  int evacRecords = 0;
  for (Routine<GenInfo> play = island->PlayIsland(); play.Step();) {
    // The comparison adds one for each record with this text, and the total must match the number
    // of evacuation places found below.
    evacRecords += play.Current().Text() == "Init_Evacs";
  }
  const auto evacs = island->GetComponentsInChildren<SquadEvacuationLocation>(Inactive::Include);
  // Asserted first, because the loop below would pass without checking anything on an empty list.
  ASSERT_FALSE(evacs.empty()) << "the raid launched its ships";
  EXPECT_EQ(evacRecords, static_cast<int>(evacs.size()));
  for (const Ref<SquadEvacuationLocation>& evac : evacs) {
    EXPECT_TRUE(evac->entryNavPos().GetNavigationMesh()) << "reached from its landing";
    // The distance two lines down is read from this field, so the test stops here if there is
    // none.
    ASSERT_TRUE(evac->distanceField());
    EXPECT_GT(evac->area(), 0);
    EXPECT_LT(evac->GetDistanceFrom(evac->entryNavPos()), 1) << "a squad at the landing is there";
  }
  for (Routine<GenInfo> wipe = island->WipeIsland(); wipe.Step();) {
  }
  // The island's references to the two sides are dropped before the object that holds them is
  // destroyed.
  island->english = island->vikings = {};
  Destroy(loop);
}

}  // namespace
}  // namespace skerwind
