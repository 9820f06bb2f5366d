#include "game/islandgen/pipeline/island_generator_queue.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/profile/profile.h"

namespace skerwind {

namespace {

void SortByPriority(IslandGeneratorQueue::List& list) {
  std::ranges::sort(list, {},
                    [](const std::shared_ptr<IslandProxy>& proxy) { return proxy->buildPriority; });
}

void SaveWithoutCheckpoint() {
  if (Profile::campaign && Profile::activeCampaignMeta) Profile::SaveCampaign(false);
}

bool Holds(const IslandGeneratorQueue::List& list, const IslandProxy& proxy) {
  return std::ranges::any_of(list, [&](const auto& entry) { return entry.get() == &proxy; });
}

}  // namespace

void IslandGeneratorQueue::Add(const std::shared_ptr<IslandProxy>& proxy, bool allowThreads) {
  if (Contains(*proxy) || proxy->state() == IslandProxy::State::Ready) return;
  proxy->SetState(IslandProxy::State::GenerateQueue);
  List& list = allowThreads ? threadQueue : buildQueue;
  list.push_back(proxy);
  SortByPriority(list);
}

const IslandGeneratorQueue::List* IslandGeneratorQueue::GetQueue(const IslandProxy& proxy) const {
  for (const List* list : {&threadQueue, &threads, &buildQueue}) {
    if (Holds(*list, proxy)) return list;
  }
  return nullptr;
}

int IslandGeneratorQueue::Count() const {
  return static_cast<int>(threadQueue.size() + threads.size() + buildQueue.size());
}

void IslandGeneratorQueue::Sort() {
  SortByPriority(threadQueue);
  SortByPriority(buildQueue);
}

void IslandGeneratorQueue::RemoveUnbuildables() {
  for (List* list : {&threadQueue, &buildQueue}) {
    for (auto entry = std::ssize(*list) - 1; entry >= 0; --entry) {
      const std::shared_ptr<IslandProxy> proxy = (*list)[entry];
      if (proxy->buildPriority >= 0) continue;
      list->erase(list->begin() + entry);
      proxy->CancelGeneration();
    }
  }
}

std::shared_ptr<IslandProxy> IslandGeneratorQueue::TryPop() {
  if (buildQueue.empty()) return nullptr;
  std::shared_ptr<IslandProxy> first = buildQueue.front();
  buildQueue.erase(buildQueue.begin());
  return first;
}

void IslandGeneratorQueue::Enable() {
  _enabled = true;
  for (const auto& proxy : threads) {
    if (proxy->thread) proxy->thread->Resume();
  }
}

void IslandGeneratorQueue::Disable() {
  _enabled = false;
  for (const auto& proxy : threads) {
    if (proxy->thread) proxy->thread->Suspend();
  }
}

void IslandGeneratorQueue::ShutDown() {
  for (const auto& proxy : threads) proxy->EndWorker();
  threadQueue.clear();
  threads.clear();
  buildQueue.clear();
}

Routine<> IslandGeneratorQueue::ShutDownRoutine() {
  for (const auto& proxy : threads) {
    if (proxy->thread) proxy->thread->Abort(false);
  }
  co_yield NextFrame{};
  while (std::ranges::any_of(
      threads, [](const auto& proxy) { return proxy->thread && !proxy->thread->IsCompleted(); })) {
    co_yield NextFrame{};
  }
  threadQueue.clear();
  threads.clear();
  buildQueue.clear();
}

void IslandGeneratorQueue::Update() {
  // A proxy whose level has gone with its campaign is dropped: its destruction ended the worker.
  for (List* list : {&threadQueue, &threads, &buildQueue}) {
    std::erase_if(*list, [](const auto& proxy) { return !proxy->levelNode(); });
  }
  bool changed = false;
  for (size_t index = 0; index < threads.size();) {
    const std::shared_ptr<IslandProxy> proxy = threads[index];
    // A solver that moved on to another seed and finished between two frames still leaves it in
    // the record, or the island would come out differently after a load.
    const bool completed = proxy->thread->IsCompleted();
    LevelState& record = *proxy->levelNode()->LevelStateRecord();
    const int seed2 = proxy->multiwave->seed2.load();
    if (seed2 != record.seed && !record.goodSeed && !(completed && proxy->thread->Exceptioned())) {
      record.seed = seed2;
      ++generatorFailCount;
    }
    if (completed) {
      threads.erase(threads.begin() + static_cast<std::ptrdiff_t>(index));
      if (proxy->thread->Exceptioned()) {
        proxy->SetState(IslandProxy::State::None);
        proxy->GenerateIsland();
      } else {
        proxy->SetState(IslandProxy::State::BuildQueue);
        buildQueue.push_back(proxy);
      }
      changed = true;
      continue;
    }
    ++index;
  }
  if (generatorFailCount > 9) {
    generatorFailCount = 0;
    Log::Info("Profile.SaveCampaign due to generator fail");
    SaveWithoutCheckpoint();
  }
  if (changed) Sort();
  // Solvers need the module kit, which comes with its scene; until then the islands wait.
  if (!PlacementManager::Instance()) return;
  for (int attempts = 4;
       std::ssize(threads) < maxThreads && attempts >= 1 && !threadQueue.empty();) {
    const std::shared_ptr<IslandProxy> proxy = threadQueue.front();
    try {
      proxy->SetState(IslandProxy::State::Generating);
      // Every start gets a worker of its own: a finished one would still report its end.
      proxy->thread = std::make_unique<ThreadWorker>();
      if (!_enabled) proxy->thread->Suspend();
      proxy->thread->Start(
          IslandGenerator::GenerationRoutine(proxy->multiwave, proxy->levelNode()->Name()),
          proxy->multiwave->name);
      threads.push_back(proxy);
      threadQueue.erase(threadQueue.begin());
    } catch (const std::exception& error) {
      proxy->SetState(IslandProxy::State::None);
      threadQueue.erase(threadQueue.begin());
      threadQueue.push_back(proxy);
      --attempts;
      Log::Error("Exception occured in {0} : ", proxy->levelNode()->Name());
      Log::Error("{}", error.what());
    }
  }
  // With the last solver done nothing asks the shelf for a set-up until more islands are queued,
  // and a battle may be fought meanwhile: its set-ups and idle lanes, tens of megabytes, go now
  // rather than when the next load ends. So does the room that the solves freed: a solve that
  // ends after the load's last phase leaves it in the allocator's pools, which the system counts
  // as in use (20 to 50 MB for the rest of a battle) until the next load hands it back.
  if (changed && threads.empty() && threadQueue.empty()) {
    if (const Ref<PlacementManager> catalogue = PlacementManager::Instance();
        catalogue && catalogue->setUps) {
      catalogue->setUps->Clear();
    }
    Memory::ReturnFreeAside();
  }
}

}  // namespace skerwind
