/*
 * Takes the campaign's islands from the queue to finished scene objects. `Update` drives the queue
 * of solvers and the build stepper, a time-sliced routine around `BuildLoop` that takes one solved
 * proxy at a time, builds its island and either finishes it or sends it back to the queue. The
 * proxy being built is held in `currentIslandProxy` and no longer in the queue, so a wait for the
 * work to end must look at both. Replacing or resetting the stepper abandons a build half way.
 */
#include "game/islandgen/pipeline/island_generator.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/threads/work_progress.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/states/stack.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/profile/profile.h"

namespace skerwind {

DECLARE(IslandGenerator) { FIELDS(islandContainer); }

Routine<GenInfo> IslandGenerator::GenerationRoutine(std::shared_ptr<MultiWave> wave,
                                                    std::string levelName) {
  if (!wave->hasLevel) {
    Routine<GenInfo> setup = wave->Setup();
    while (setup.Step()) co_yield {"Setup"};
  }
  Routine<GenInfo> search = wave->Generate();
  while (search.Step()) co_yield search.Current();
}

void IslandGenerator::OnCreate() {
  World::onQuit.Add(this, &IslandGenerator::OnApplicationQuit);
  FollowMetaState();
}

// Called from both `OnCreate` and `OnStart`, because the stack may not be there at the first call.
// The flag is set only once the subscription is made, so a failed attempt can be repeated and a
// successful one is not doubled.
void IslandGenerator::FollowMetaState() {
  if (followsMetaState) return;
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateMeta) {
    stack->stateMeta->OnActivate.Add(this, [this] { Clear(); });
    followsMetaState = true;
  }
}

void IslandGenerator::OnStart() {
  instance = this;
  FollowMetaState();
  UpdateBlockage();
  RestartBuildLoop();
}

void IslandGenerator::OnDestroy() {
  World::onQuit.Remove(this, &IslandGenerator::OnApplicationQuit);
  OnApplicationQuit();
  // Another generator may have taken `instance` in its own `OnStart`; only the one still
  // registered clears it.
  if (instance.Get() == this) instance = {};
}

void IslandGenerator::OnApplicationQuit() {
  // The routine's frame can hold its own share of the proxy and a half-run set-up, so it goes
  // before the member's share and the queue.
  buildStepper.reset();
  currentIslandProxy.reset();
  queue.ShutDown();
}

void IslandGenerator::Update() {
  if (threadBlockers.empty()) queue.Update();
  if (buildBlockers.empty() && buildStepper) buildStepper->Step();
}

void IslandGenerator::OnNewCampaign(CampaignManager&, Campaign&) {
  // The campaign manager clears the generator before it builds, and waits for the first islands
  // itself.
}

void IslandGenerator::OnCampaignExit(CampaignManager&, Campaign&) { Clear(); }

void IslandGenerator::Add(IslandProxy& proxy) {
  const Ref<LevelNode> level = proxy.levelNode();
  // A proxy that its level no longer holds is ignored. The level's shared pointer is passed on,
  // since `proxy` is only a reference and carries no share.
  if (level && level->islandProxy.get() == &proxy) queue.Add(level->islandProxy, true);
}

void IslandGenerator::QueueUpGenerations(Campaign& campaign) {
  const int depth = campaign.GetGenerationDepth();
  Log::Info("IslandGenerator.QueueUpGenerations.generationDepth: {}", depth);
  // The loop runs over a copy, so a change to the campaign's levels on the way cannot invalidate
  // it. Every level's priority is brought up to date before the removal and the sort.
  for (const Ref<LevelNode>& level : std::vector(campaign.levels)) {
    level->islandProxy->MaybeGenerateIsland(depth);
    level->islandProxy->UpdateBuildPriority();
  }
  queue.RemoveUnbuildables();
  queue.Sort();
}

void IslandGenerator::DestroyOldIslands(Campaign& campaign) {
  for (const Ref<LevelNode>& level : std::vector(campaign.levels)) {
    level->islandProxy->MaybeDestroyIsland();
  }
}

namespace {

/// The levels of the campaign in play; none without one.
std::vector<Ref<LevelNode>> CurrentLevels() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  return campaign ? std::vector(campaign->levels) : std::vector<Ref<LevelNode>>();
}

}  // namespace

int IslandGenerator::GenerateAllAvailable() {
  int started = 0;
  for (const Ref<LevelNode>& level : CurrentLevels()) {
    if (!level->IsAvailable() || !level->islandProxy || level->islandProxy->island) continue;
    level->islandProxy->GenerateIsland();
    ++started;
  }
  return started;
}

void IslandGenerator::GenerateAllAvailable_Console() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  if (manager && manager->islandGenerator) manager->islandGenerator->GenerateAllAvailable();
}

void IslandGenerator::GenerateAll() {
  for (const Ref<LevelNode>& level : CurrentLevels())
    if (level->islandProxy && !level->islandProxy->island) level->islandProxy->GenerateIsland();
}

void IslandGenerator::DestroyAll() {
  for (const Ref<LevelNode>& level : CurrentLevels())
    if (level->islandProxy) level->islandProxy->DestroyIsland();
}

void IslandGenerator::Clear() {
  // The queue is shut down before the islands go, and the new loop comes last: it replaces the old
  // stepper and with it any set-up still under way.
  queue.ShutDown();
  DestroyContainerChildren();
  currentIslandProxy.reset();
  RestartBuildLoop();
}

void IslandGenerator::RestartBuildLoop() {
  buildStepper =
      std::make_unique<Routine<>>(CoroutineUtils::GenerateTimer(kSliceMilliseconds, BuildLoop()));
}

void IslandGenerator::DestroyContainerChildren() {
  if (!islandContainer) return;
  for (SceneObject* child : std::vector(islandContainer->sceneObject->ChildObjects().begin(),
                                        islandContainer->sceneObject->ChildObjects().end())) {
    engine::Destroy(child);
  }
}

Routine<> IslandGenerator::ShutDownRoutine() {
  // The generator serves as its own key in both lists, which stops `Update` from stepping the
  // queue while `ending` runs here.
  AddBlocker(this, this);
  // A shut-down that is dropped half way, with the loading phase that ran it, must not hold
  // generation back for the rest of the run.
  struct Release {
    const IslandGenerator* generator;
    ~Release() { RemoveBlocker(generator, generator); }
  } release{this};
  buildStepper.reset();
  currentIslandProxy.reset();
  Routine<> ending = queue.ShutDownRoutine();
  while (ending.Step()) co_yield NextFrame{};
  DestroyContainerChildren();
}

Routine<GenInfo> IslandGenerator::BuildLoop() {
  while (true) {
    // Solved islands wait in the build queue until the island build and the container that holds
    // the islands are there to take them.
    currentIslandProxy = islandSetup && islandContainer ? queue.TryPop() : nullptr;
    if (!currentIslandProxy) {
      co_yield {"Nothing", GenInfo::Mode::forceInterrupt};
      continue;
    }
    // This share outlasts the member's, which is reset below before the island is used for the
    // last time.
    const std::shared_ptr<IslandProxy> proxy = currentIslandProxy;
    const Ref<Campaign> campaign = proxy->levelNode()->GetCampaign();
    proxy->SetState(IslandProxy::State::Building);
    Routine<GenInfo> setup = islandSetup(*proxy, *islandContainer);
    co_yield {"Instantiate Island", GenInfo::Mode::forceInterrupt};
    bool failed = false;
    while (true) {
      bool stepped = false;
      // A failure caught here or a record of mode `broken` abandons the island, a plain end of the
      // routine completes it, and any other record is passed on to the time slicer.
      if (!Guarded("an island's set-up", [&] { stepped = setup.Step(); })) failed = true;
      if (!failed && !stepped) break;
      if (failed || setup.Current().mode == GenInfo::Mode::broken) {
        Guarded("a broken island", [&] {
          proxy->DestroyIsland();
          queue.Add(proxy, true);
          currentIslandProxy.reset();
          Log::Warning("{}", setup.Current().ToString());
        });
        failed = true;
        co_yield {"Broken island"};
        break;
      }
      WorkProgress::Note();
      co_yield setup.Current();
    }
    if (failed) continue;
    proxy->FinishedGeneration();
    currentIslandProxy.reset();
    // Finished islands are left inactive. The member is already empty, so a later `UpdateBlockage`
    // does not turn this one on.
    if (proxy->island) proxy->island->SetActive(false);
    // The last island built, what its build let go goes back to the system, as at a load's end.
    if (!queue.ContainsAny()) Memory::ReturnFreeAside();
    // The save waits until nothing is queued, so that it does not follow each island of a batch. A
    // campaign whose start level has not been played is not saved here.
    if (!queue.ContainsAny() && campaign && campaign->StartLevel() &&
        campaign->StartLevel()->IsPlayed()) {
      co_yield {"Pre-saving for all Islands built", GenInfo::Mode::forceInterrupt};
      if (Profile::campaign && Profile::activeCampaignMeta) Profile::SaveCampaign(false);
    }
    co_yield {"Island Done", GenInfo::Mode::forceInterrupt};
  }
}

Routine<> IslandGenerator::Settle() {
  // Counted in game time; but a clock that stands still (the game paused, or held back by whoever
  // drives it) must not keep a loading screen up for ever once its islands stand, so a stop that
  // lasts as long in real time ends it too.
  const float waited = engine::Time::Now();
  std::optional<float> stoppedSince;
  while (engine::Time::Now() - waited < kSettleSeconds) {
    if (engine::Time::Scale() > 0) {
      stoppedSince.reset();
    } else if (!stoppedSince) {
      // Each stop is timed by itself: two stops of 0.1 s, with a frame of running time seen
      // between them, do not add up to the 0.15 s that ends the wait.
      stoppedSince = engine::Time::UnscaledNow();
    } else if (engine::Time::UnscaledNow() - *stoppedSince >= kSettleSeconds) {
      break;
    }
    co_yield NextFrame{};
  }
}

// The depth is fixed at 2 here, and the wait has no time limit: it lasts until the queue and the
// build are both empty.
Routine<> IslandGenerator::GenerateLevelsForCampaignInit(Ref<Campaign> campaign) {
  Log::Info("IslandGenerator.GenerateLevelsForCampaignInit #0");
  for (const Ref<LevelNode>& level : std::vector(campaign->levels)) {
    level->islandProxy->MaybeGenerateIsland(2);
  }
  while (queue.ContainsAny() || currentIslandProxy) co_yield NextFrame{};
  Routine<> settling = Settle();
  while (settling.Step()) co_yield NextFrame{};
  Log::Info("IslandGenerator.GenerateLevelsForCampaignInit #1");
}

Routine<> IslandGenerator::GenerateLevelsForCampaignLoad(Ref<Campaign> campaign,
                                                         int minLevelsToWait,
                                                         float maxSecondsToWait) {
  Log::Info("IslandGenerator.GenerateLevelsForCampaignLoad #0");
  const float start = engine::Time::Now();
  QueueUpGenerations(*campaign);
  // The number of islands that may still be outstanding when the wait ends. With 10 queued and
  // `minLevelsToWait` at 3 it is 7, so the loop ends once 3 are built, unless time runs out first;
  // with 2 queued it is 0 and both are waited for. The island in construction has left the queue,
  // so the loop's test adds it back.
  const int waitCount = std::max(queue.Count() - minLevelsToWait, 0);
  const IslandProxy* reported = nullptr;
  bool reportedAny = false;
  while (waitCount < queue.Count() + (currentIslandProxy ? 1 : 0) &&
         maxSecondsToWait > engine::Time::Now() - start) {
    if (!reportedAny || reported != currentIslandProxy.get()) {
      reportedAny = true;
      reported = currentIslandProxy.get();
      Log::Info(
          "CampaignLoad while loop - queue.Count: {}, currentIslandProxy: {}, minLevelsToWait: "
          "{}, waitCount: {}, maxSecondsToWait: {}, s.elapsedMS: {}",
          queue.Count(), reported ? reported->levelNode()->Name() : std::string("null"),
          minLevelsToWait, waitCount, maxSecondsToWait, engine::Time::Now() - start);
    }
    co_yield NextFrame{};
  }
  Routine<> settling = Settle();
  while (settling.Step()) co_yield NextFrame{};
  Log::Info("IslandGenerator.GenerateLevelsForCampaignLoad #1");
}

// Adding an object twice holds it once, so a single `RemoveBlocker` lifts it. The lists are static
// and can be filled before a generator exists; `OnStart` then applies what they hold.
void IslandGenerator::AddBlocker(const Object* buildBlocker, const Object* threadBlocker) {
  if (buildBlocker && !(std::ranges::find(buildBlockers, buildBlocker) != buildBlockers.end())) {
    buildBlockers.push_back(buildBlocker);
  }
  if (threadBlocker &&
      !(std::ranges::find(threadBlockers, threadBlocker) != threadBlockers.end())) {
    threadBlockers.push_back(threadBlocker);
  }
  if (instance) instance->UpdateBlockage();
}

void IslandGenerator::RemoveBlocker(const Object* buildBlocker, const Object* threadBlocker) {
  if (buildBlocker) std::erase(buildBlockers, buildBlocker);
  if (threadBlocker) std::erase(threadBlockers, threadBlocker);
  if (instance) instance->UpdateBlockage();
}

// The queue is switched only when its state differs from what the blockers ask for. An island
// under construction is hidden while building is blocked and shown again afterwards.
void IslandGenerator::UpdateBlockage() {
  if (!threadBlockers.empty() && queue.enabled()) queue.Disable();
  if (threadBlockers.empty() && !queue.enabled()) queue.Enable();
  if (currentIslandProxy && currentIslandProxy->island) {
    currentIslandProxy->island->SetActive(buildBlockers.empty());
  }
}

}  // namespace skerwind

namespace skerwind {
namespace {

// The developer's islands, made before the player comes near them.
[[maybe_unused]] const bool kDeveloperSettings =
    DebugSettings::Register("Generate All Available Islands", "", DebugSettingLocation::Campaign,
                            &IslandGenerator::GenerateAllAvailable_Console) &&
    DebugSettings::Register("Generate All Islands", "", DebugSettingLocation::Campaign,
                            &IslandGenerator::GenerateAll);

}  // namespace
}  // namespace skerwind
