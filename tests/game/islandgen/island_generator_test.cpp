#include <chrono>
#include <thread>

#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/pipeline/island_build.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/islandgen/pipeline/island_state_generation_blocker.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/islandgen/solver/set_up_shelf.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using State = IslandProxy::State;

/// A new campaign built by the game's own manager, whose island generator starts solving its
/// first islands at once.
class IslandGeneration : public test::EngineTest {
 protected:
  IslandGeneration() {
    Scenes::Load("Modules");
    Instantiate(Assets::Template("LevelAssignment"));
    manager = Spawn("{name: Manager, extends: CampaignManager}")->GetComponent<CampaignManager>();
    generator = manager->GetComponentInChildren<IslandGenerator>();
    save->seed = 1207;
    BuildNew();
    for (const Ref<LevelNode>& level : manager->GetCampaign()->levels) {
      proxies.push_back(level->islandProxy);
    }
  }

  /// A new campaign whose first islands are queued as the manager queues them, but not waited
  /// for: here they are solved and never built.
  void BuildNew() {
    manager->islandGenerator = {};
    const RoutineHandle building =
        manager->StartRoutine(CampaignManager::GenerateCampaign(save, true));
    for (int frame = 0; building.IsRunning() && frame < 2000; ++frame) RunFrames();
    EXPECT_FALSE(building.IsRunning());
    manager->islandGenerator = generator;
    generator->StartRoutine(generator->GenerateLevelsForCampaignInit(manager->GetCampaign()));
  }

  ~IslandGeneration() override {
    IslandGenerator::islandSetup = nullptr;
    IslandGenerator::buildBlockers.clear();
    IslandGenerator::threadBlockers.clear();
  }

  /// Frames with a little time between them for the workers, up to a frame count.
  template <class Done>
  bool RunUntil(Done done, int frames = 20000) {
    for (int frame = 0; frame < frames; ++frame) {
      if (done()) return true;
      RunFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::vector<std::shared_ptr<IslandProxy>> Queued() const {
    std::vector<std::shared_ptr<IslandProxy>> queued;
    for (const auto& proxy : proxies) {
      if (proxy->state() != State::None) queued.push_back(proxy);
    }
    return queued;
  }

  Ref<CampaignManager> manager;
  Ref<IslandGenerator> generator;
  std::shared_ptr<CampaignSave> save = std::make_shared<CampaignSave>();
  std::vector<std::shared_ptr<IslandProxy>> proxies;
};

TEST_F(IslandGeneration, ANewCampaignSolvesItsFirstIslandsThreeAtATime) {
  ASSERT_TRUE(generator);
  ASSERT_EQ(IslandGenerator::instance, generator);
  const std::vector<std::shared_ptr<IslandProxy>> queued = Queued();
  ASSERT_GE(queued.size(), 4u);
  for (const auto& proxy : proxies) {
    EXPECT_EQ(proxy->state() != State::None, proxy->levelNode()->StepsFromUnlock() <= 2)
        << proxy->levelNode()->Name();
  }
  // The first level's island comes from the campaign's own seed.
  EXPECT_EQ(proxies.front()->multiwave->seed, 1207);

  int mostRunning = 0;
  const bool solved = RunUntil([&] {
    mostRunning = std::max(mostRunning, static_cast<int>(generator->Queue().threads.size()));
    return std::ranges::all_of(queued,
                               [](const auto& p) { return p->state() == State::BuildQueue; });
  });
  ASSERT_TRUE(solved);
  EXPECT_EQ(mostRunning, 3);
  for (const auto& proxy : queued) {
    ASSERT_TRUE(proxy->multiwave->hasLevel);
    EXPECT_TRUE(proxy->multiwave->savedWave);
    EXPECT_TRUE(proxy->thread->IsCompleted());
    // The seed that solved it is kept in the level's record at once.
    EXPECT_EQ(proxy->levelNode()->LevelStateRecord()->seed, proxy->multiwave->seed2.load());
  }
  // The solvers' shared set-ups and idle lanes go with the last of them.
  const Ref<PlacementManager> catalogue = PlacementManager::Instance();
  ASSERT_TRUE(catalogue && catalogue->setUps);
  EXPECT_EQ(catalogue->setUps->Held(), 0);
  EXPECT_EQ(catalogue->setUps->LanesKept(), 0);
  // Without the island build the layouts wait in the build queue, in priority order.
  const auto& waiting = generator->Queue().buildQueue;
  EXPECT_EQ(waiting.size(), queued.size());
  EXPECT_TRUE(std::ranges::is_sorted(waiting, {}, [](const auto& p) { return p->buildPriority; }));
}

TEST_F(IslandGeneration, ClearingOrQuittingEndsRunningSolversAtOnce) {
  ASSERT_TRUE(RunUntil([&] { return generator->Queue().threads.size() == 3; }));
  const auto running = generator->Queue().threads;
  manager->ClearCampaign();
  EXPECT_FALSE(generator->Queue().ContainsAny());
  for (const auto& proxy : running) EXPECT_TRUE(proxy->thread->IsCompleted());

  // A second campaign, and the game quits while its solvers run.
  BuildNew();
  ASSERT_TRUE(RunUntil([&] { return !generator->Queue().threads.empty(); }));
  const auto stillRunning = generator->Queue().threads;
  engine::DestroyNow(manager->sceneObject);
  for (const auto& proxy : stillRunning) EXPECT_TRUE(proxy->thread->IsCompleted());
  EXPECT_FALSE(IslandGenerator::instance);
}

TEST_F(IslandGeneration, ClearingOrQuittingEndsSolversThatWouldSearchForEver) {
  // A level that wants more beach than any island has keeps its solver breaking attempt after
  // attempt; only the campaign's end can stop it.
  const auto searchForever = [&](const std::vector<std::shared_ptr<IslandProxy>>& levels) {
    generator->Queue().maxThreads = 8;
    std::vector<std::shared_ptr<IslandProxy>> hopeless;
    for (const auto& proxy : levels) {
      if (proxy->state() != State::None) continue;
      proxy->levelNode()->minimumBeach = 1000;
      proxy->GenerateIsland();
      hopeless.push_back(proxy);
      if (hopeless.size() == 2) break;
    }
    EXPECT_EQ(hopeless.size(), 2u);
    std::vector<int> firstSeeds;
    for (const auto& proxy : hopeless) firstSeeds.push_back(proxy->multiwave->seed2.load());
    EXPECT_TRUE(RunUntil([&] {
      for (size_t i = 0; i < hopeless.size(); ++i) {
        if (hopeless[i]->multiwave->seed2.load() < firstSeeds[i] + 3) return false;
      }
      return true;
    }));
    for (const auto& proxy : hopeless) EXPECT_FALSE(proxy->thread->IsCompleted());
    return hopeless;
  };

  std::vector<std::shared_ptr<IslandProxy>> hopeless = searchForever(proxies);
  manager->ClearCampaign();
  for (const auto& proxy : hopeless) {
    EXPECT_TRUE(proxy->thread->IsCompleted());
    // Its solver has stopped for good.
    const int seed2 = proxy->multiwave->seed2.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(proxy->multiwave->seed2.load(), seed2);
  }

  BuildNew();
  std::vector<std::shared_ptr<IslandProxy>> second;
  for (const Ref<LevelNode>& level : manager->GetCampaign()->levels) {
    second.push_back(level->islandProxy);
  }
  hopeless = searchForever(second);
  engine::DestroyNow(manager->sceneObject);
  for (const auto& proxy : hopeless) EXPECT_TRUE(proxy->thread->IsCompleted());
  EXPECT_FALSE(IslandGenerator::instance);
  TakeWarnings();
}

TEST_F(IslandGeneration, EveryTenthSeedThatFailedSavesTheCampaign) {
  // A level that no island satisfies keeps moving to new seeds, each kept in its record.
  const auto hopeless = std::ranges::find_if(
      proxies, [](const auto& proxy) { return proxy->state() == State::None; });
  ASSERT_NE(hopeless, proxies.end());
  (*hopeless)->levelNode()->minimumBeach = 1000;
  (*hopeless)->GenerateIsland();
  const std::string saving = "Profile.SaveCampaign due to generator fail";
  int saves = 0;
  ASSERT_TRUE(RunUntil([&] {
    saves += static_cast<int>(std::ranges::count(TakeInfos(), saving));
    return saves >= 2;
  }));
  // Ten failed seeds make one save, and the count starts again.
  EXPECT_LT(generator->Queue().generatorFailCount, 10);
  manager->ClearCampaign();
  TakeWarnings();
}

TEST_F(IslandGeneration, AShutDownDroppedHalfWayHoldsNothingBack) {
  ASSERT_TRUE(RunUntil([&] { return !generator->Queue().threads.empty(); }));
  const auto blocks = [&] {
    const Object* self = generator.Get();
    return std::pair{std::ranges::count(IslandGenerator::buildBlockers, self),
                     std::ranges::count(IslandGenerator::threadBlockers, self)};
  };
  {
    Routine<> ending = generator->ShutDownRoutine();
    ASSERT_TRUE(ending.Step()) << "it waits a frame for the workers";
    EXPECT_EQ(blocks(), std::pair(1L, 1L));
  }
  EXPECT_EQ(blocks(), std::pair(0L, 0L));
  EXPECT_TRUE(generator->Queue().enabled());
}

TEST_F(IslandGeneration, ANewGamesWaitForItsIslandsEndsEvenWhileGameTimeStandsStill) {
  IslandGenerator::islandSetup = [](IslandProxy& proxy, Transform& container) -> Routine<GenInfo> {
    proxy.island = engine::SceneObject::Create(proxy.levelNode()->Name(), &container);
    co_yield {"Meshes"};
  };
  // Whoever drives the game may hold its clock, or the player may pause it, during the load.
  engine::Time::SetScale(0);
  const RoutineHandle waiting =
      generator->StartRoutine(generator->GenerateLevelsForCampaignInit(manager->GetCampaign()));
  const bool ended = RunUntil([&] { return !waiting.IsRunning(); });
  engine::Time::SetScale(1);
  ASSERT_TRUE(ended);
  for (const auto& proxy : Queued()) EXPECT_EQ(proxy->state(), State::Ready);
}

TEST_F(IslandGeneration, ABuildBlockerHidesTheIslandInTheMakingUntilTheLastOneGoes) {
  IslandGenerator::islandSetup = [](IslandProxy& proxy, Transform& container) -> Routine<GenInfo> {
    proxy.island = engine::SceneObject::Create(proxy.levelNode()->Name(), &container);
    while (true) co_yield {"Meshes", GenInfo::Mode::forceInterrupt};
  };
  ASSERT_TRUE(RunUntil([&] {
    const std::shared_ptr<IslandProxy>& building = generator->CurrentIslandProxy();
    return building && building->island;
  }));
  const Ref<engine::SceneObject> island = generator->CurrentIslandProxy()->island;
  const Object* level = generator.Get();
  const Object* menu = manager.Get();
  IslandGenerator::AddBlocker(level, level);
  IslandGenerator::AddBlocker(menu, nullptr);
  EXPECT_FALSE(island->IsActiveSelf());
  IslandGenerator::RemoveBlocker(level, nullptr);
  EXPECT_FALSE(island->IsActiveSelf()) << "the other still holds the build";
  EXPECT_FALSE(generator->Queue().enabled()) << "and it still holds the solvers";
  IslandGenerator::RemoveBlocker(menu, nullptr);
  EXPECT_TRUE(island->IsActiveSelf());
  IslandGenerator::RemoveBlocker(nullptr, level);
  EXPECT_TRUE(generator->Queue().enabled());
}

TEST_F(IslandGeneration, ALoadedCampaignQueuesItsIslandsByPriorityToItsFullDepth) {
  save->levelStates.front()->playCount = 1;
  manager->ClearCampaign();
  // Read back, as a load reads the file: the save in memory gave its pictures up with the campaign.
  const RoutineHandle loading = manager->StartRoutine(
      CampaignManager::GenerateCampaign(Deserialize<CampaignSave>(Serialize(*save)), false));
  int frames = 0;
  for (; loading.IsRunning() && frames < 2000; ++frames) RunFrames();
  // Islands are never built here, so the load waits for them as long as it may.
  EXPECT_FALSE(loading.IsRunning());
  EXPECT_GE(frames * kFrame, 40);
  EXPECT_LT(frames * kFrame, 42);
  const Ref<Campaign> campaign = manager->GetCampaign();
  const int depth = campaign->GetGenerationDepth();
  EXPECT_THAT(TakeInfos(), testing::Contains(fmt::format(
                               "IslandGenerator.QueueUpGenerations.generationDepth: {}", depth)));
  for (const Ref<LevelNode>& level : campaign->levels) {
    const bool wanted = level->StepsFromUnlock() <= depth;
    EXPECT_EQ(level->islandProxy->state() != State::None, wanted) << level->Name();
    if (wanted)
      EXPECT_EQ(level->islandProxy->buildPriority, level->islandProxy->ComputeBuildPriority());
  }
}

TEST_F(IslandGeneration, ANewCampaignsBuildWaitsForTheIslandsNearItsStart) {
  manager->ClearCampaign();
  const RoutineHandle building =
      manager->StartRoutine(CampaignManager::GenerateCampaign(save, true));
  RunFrames(600);
  EXPECT_TRUE(building.IsRunning());
  ASSERT_TRUE(manager->GetCampaign());
  // Its map is switched off only once they stand.
  EXPECT_TRUE(manager->campaignContainer->sceneObject->IsActiveSelf());
  manager->ClearCampaign();
}

TEST_F(IslandGeneration, ALevelBehindTheFrontierIsLeftOutEvenWhenAboutToBePlayed) {
  IslandProxy& proxy = *proxies.back();
  LevelState& record = *proxy.levelNode()->LevelStateRecord();
  proxy.preparingToPlay = true;
  EXPECT_EQ(proxy.ComputeBuildPriority(), 0) << "ahead of the raiders, it goes first";
  save->vikingFrontierPosition = record.frontierDepth;
  ASSERT_TRUE(proxy.levelNode()->IsBehindFrontier());
  record.hasSprite = true;
  EXPECT_EQ(proxy.ComputeBuildPriority(), -1) << "its picture is all that it still needs";
  record.hasSprite = false;
  EXPECT_EQ(proxy.ComputeBuildPriority(), INT_MAX);
}

TEST_F(IslandGeneration, AThreadBlockerHoldsTheWorkersAndABuildBlockerTheBuild) {
  const Object* level = generator.Get();
  IslandGenerator::AddBlocker(nullptr, level);
  IslandGenerator::AddBlocker(nullptr, level);
  RunFrames(3);
  EXPECT_FALSE(generator->Queue().enabled());
  EXPECT_TRUE(generator->Queue().threads.empty());
  // Removed as a build blocker only, it still holds the workers.
  IslandGenerator::RemoveBlocker(level, nullptr);
  RunFrames(3);
  EXPECT_TRUE(generator->Queue().threads.empty());
  IslandGenerator::RemoveBlocker(nullptr, level);
  EXPECT_TRUE(generator->Queue().enabled());
  RunFrames();
  EXPECT_EQ(generator->Queue().threads.size(), 3u);

  // A build blocker keeps solved islands from being built, and a broken build is solved again
  // from the next seed until one stands.
  int builds = 0;
  IslandGenerator::islandSetup = [&](IslandProxy& proxy, Transform& container) -> Routine<GenInfo> {
    proxy.island = engine::SceneObject::Create(proxy.levelNode()->Name(), &container);
    const bool breaks = ++builds == 1;
    co_yield {"Meshes"};
    if (breaks) co_yield {"Too little beach", GenInfo::Mode::broken};
    proxy.builtHouses = {{.value = 2}, {.value = 3}};
  };
  IslandGenerator::AddBlocker(level, nullptr);
  const std::shared_ptr<IslandProxy> first = generator->Queue().threads.front();
  ASSERT_TRUE(RunUntil([&] { return first->state() == State::BuildQueue; }));
  RunFrames(5);
  EXPECT_EQ(builds, 0);
  IslandGenerator::RemoveBlocker(level, nullptr);
  const std::vector<std::shared_ptr<IslandProxy>> queued = Queued();
  ASSERT_TRUE(RunUntil([&] {
    return std::ranges::all_of(queued, [](auto& p) { return p->state() == State::Ready; });
  }));
  EXPECT_EQ(builds, static_cast<int>(queued.size()) + 1);
  for (const auto& proxy : queued) {
    const LevelState& record = *proxy->levelNode()->LevelStateRecord();
    EXPECT_TRUE(record.goodSeed);
    EXPECT_EQ(record.coinCount, 5);
    ASSERT_TRUE(record.houses);
    EXPECT_EQ(record.houses->size(), 2u);
    EXPECT_FALSE(proxy->multiwave);
    EXPECT_FALSE(proxy->island->IsActiveSelf());
  }
  TakeWarnings();
}

TEST_F(IslandGeneration, AnIslandBrokenAtItsBuildIsSolvedOnAFreshWorkerAndStillEndsCleanly) {
  // The first island breaks at its first two builds; every other build stands.
  const std::shared_ptr<IslandProxy> first = Queued().front();
  int breaks = 0;
  IslandGenerator::islandSetup = [&](IslandProxy& proxy, Transform& container) -> Routine<GenInfo> {
    proxy.island = engine::SceneObject::Create(proxy.levelNode()->Name(), &container);
    const bool broken = &proxy == first.get() && ++breaks <= 2;
    co_yield {"Meshes"};
    if (broken) co_yield {"Too little beach", GenInfo::Mode::broken};
  };
  std::vector<const ThreadWorker*> workers;
  const auto solving = [&] {
    const ThreadWorker* worker = first->thread.get();
    if (first->state() == State::Generating && (workers.empty() || workers.back() != worker)) {
      workers.push_back(worker);
    }
    return first->state() == State::Generating && std::ssize(workers) == breaks + 1;
  };
  ASSERT_TRUE(RunUntil(solving));
  ASSERT_TRUE(RunUntil([&] { return breaks == 1 && solving(); }));
  // Each new start has a worker of its own, which has not yet reported an end.
  EXPECT_NE(workers[0], workers[1]);
  const int seedAfterBreak = first->multiwave->seed2.load();
  ASSERT_TRUE(RunUntil([&] { return breaks == 2 && solving(); }));
  EXPECT_NE(workers[1], workers[2]);
  EXPECT_GE(first->multiwave->seed2.load(), seedAfterBreak);

  // The campaign ends while the third solve may still run: the shut-down waits for that worker.
  const ThreadWorker* last = first->thread.get();
  manager->ClearCampaign();
  EXPECT_FALSE(generator->Queue().ContainsAny());
  ASSERT_EQ(first->thread.get(), last);
  EXPECT_TRUE(first->thread->IsCompleted());
  const int seed2 = first->multiwave->seed2.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(first->multiwave->seed2.load(), seed2);
  TakeWarnings();
}

TEST_F(IslandGeneration, TheGameBuildsSolvedIslandsFromTheIslandTemplate) {
  IslandBuild::Install();
  const std::shared_ptr<IslandProxy> proxy = Queued().front();
  ASSERT_TRUE(RunUntil([&] { return proxy->state() == State::Ready; }));
  const Ref<Island> island = proxy->island->GetComponent<Island>();
  ASSERT_TRUE(island);
  EXPECT_EQ(island->transform->Parent(), generator->islandContainer);
  EXPECT_EQ(proxy->island->Name(), proxy->levelNode()->Name());
  EXPECT_EQ(island->state, Island::State::Idle);
  EXPECT_FALSE(proxy->island->IsActiveSelf());
  EXPECT_GT(island->navMesh()->triCount, 0);
  const LevelState& record = *proxy->levelNode()->LevelStateRecord();
  EXPECT_TRUE(record.goodSeed);
  // A record for each house that the island's modules brought, worth its coins.
  int coins = 0;
  for (const Ref<House>& house : island->GetComponentsInChildren<House>(Inactive::Include)) {
    coins += house->coinCount;
  }
  ASSERT_TRUE(record.houses);
  EXPECT_EQ(record.houses->size(),
            island->GetComponentsInChildren<House>(Inactive::Include).size());
  EXPECT_GT(coins, 0);
  EXPECT_EQ(record.coinCount, coins);
  // Each record keeps the ground that its house covers, as the save stores it.
  for (const HouseState& house : *record.houses) {
    EXPECT_GT(house.width, 0);
    EXPECT_GT(house.height, 0);
  }

  // Its meshes go back to the campaign's pool with it.
  const Ref<MeshMerger2> grass = island->GetComponent<IslandMeshes>()->grassMesh;
  ASSERT_TRUE(grass->mesh);
  proxy->DestroyIsland();
  EXPECT_FALSE(proxy->island);
  EXPECT_EQ(grass->mesh, nullptr);
  RunFrames();
  EXPECT_FALSE(island);
}

TEST_F(IslandGeneration, ARebuildKeepsHouseConditionsAndBalancesCoinsOverUnbuiltLevels) {
  IslandGenerator::AddBlocker(nullptr, generator.Get());
  const std::shared_ptr<IslandProxy> proxy = proxies.front();
  LevelState& record = *proxy->levelNode()->LevelStateRecord();
  std::vector<int> targets;
  for (const auto& other : proxies)
    targets.push_back(other->levelNode()->LevelStateRecord()->coinTarget);
  for (const auto& other : proxies) other->CancelGeneration();

  // A first build that placed three coins fewer than its target hands them on.
  record.coinTarget = 9;
  proxy->MakeSolver();
  proxy->builtHouses = {{.value = 2}, {.value = 4}};
  proxy->FinishedGeneration();
  EXPECT_EQ(record.coinCount, 6);
  EXPECT_EQ(record.coinTarget, 9);
  int handedOn = 0;
  for (size_t i = 1; i < proxies.size(); ++i) {
    handedOn += proxies[i]->levelNode()->LevelStateRecord()->coinTarget - targets[i];
  }
  EXPECT_EQ(handedOn, 3);

  // Built again after a play: conditions stay, coins are refreshed and a new house counts saved.
  (*record.houses)[0].condition = HouseState::Condition::Pillaged;
  record.playCount = 1;
  proxy->SetState(State::None);
  proxy->MakeSolver();
  proxy->builtHouses = {{.value = 1}, {.value = 4}, {.value = 2}};
  proxy->FinishedGeneration();
  ASSERT_EQ(record.houses->size(), 3u);
  EXPECT_EQ((*record.houses)[0].condition, HouseState::Condition::Pillaged);
  EXPECT_EQ((*record.houses)[0].value, 1);
  EXPECT_EQ((*record.houses)[1].condition, HouseState::Condition::Intact);
  EXPECT_EQ((*record.houses)[2].condition, HouseState::Condition::Saved);
  EXPECT_EQ(record.coinCount, 6);
  EXPECT_EQ(proxy->state(), State::Ready);
  // A built and played level is not made again by the background queue.
  record.hasSprite = true;
  proxy->SetState(State::None);
  EXPECT_FALSE(proxy->ShouldGenerate(10));
  record.playCount = 0;
  EXPECT_EQ(proxy->ShouldGenerate(10), proxy->levelNode()->StepsFromUnlock() < 2);
}

using LevelGenerationBlocker = test::EngineTest;

TEST_F(LevelGenerationBlocker, ALevelHoldsBuildingWhileOnAndTheSolversWhileSquadsDeploy) {
  Profile::GameInit();
  Scenes::Load("IslandGameplay");
  RunFrames();
  const Ref<IslandGameplayManager> manager = FindFirst<IslandGameplayManager>(Inactive::Include);
  ASSERT_TRUE(manager && manager->states);
  const Ref<IslandStateGenerationBlocker> blocker =
      FindFirst<IslandStateGenerationBlocker>(Inactive::Include);
  ASSERT_TRUE(blocker);
  const auto builds = [&] { return std::ranges::count(IslandGenerator::buildBlockers, &*blocker); };
  const auto threads = [&] {
    return std::ranges::count(IslandGenerator::threadBlockers, &*blocker);
  };
  const IslandStateTree& states = *manager->states;
  states.root->SetActive(true);
  EXPECT_EQ(builds(), 1);
  EXPECT_EQ(threads(), 0) << "the solvers go on while the squads are chosen";
  states.Spawning->SetActive(true);
  EXPECT_EQ(threads(), 1);
  states.Selectable->SetActive(true);
  states.Selectable->SetActive(false);
  EXPECT_EQ(threads(), 0);
  EXPECT_EQ(builds(), 1);
  states.Spawning->SetActive(true);
  states.root->SetActive(false);
  EXPECT_EQ(builds() + threads(), 0) << "leaving the level frees both";
  IslandGenerator::buildBlockers.clear();
  IslandGenerator::threadBlockers.clear();
}

}  // namespace
}  // namespace skerwind
