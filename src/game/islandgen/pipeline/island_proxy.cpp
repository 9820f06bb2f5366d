/*
 * Takes one level's island from its seeds to a finished record. GenerateIsland makes a solver from
 * the level's record and hands the proxy to the island generator, whose queue runs the worker and
 * moves the state on; FinishedGeneration then writes the result back and lets go of solver and
 * worker. What must last lives in the level's record. MakeSolver and CancelGeneration end the
 * worker before they touch the solver it works on.
 */
#include "game/islandgen/pipeline/island_proxy.h"

#include <climits>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/island_build.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

/// Every level's island is a copy of it.
const RequireContent kRequired[] = {{RequireContent::Kind::Template, "Island"}};

IslandProxy::~IslandProxy() { EndWorker(); }

void IslandProxy::SetState(State next) {
  if (next == _state) return;
  _state = next;
  onStateChanged(next);
}

bool IslandProxy::ShouldGenerate(int maxStepsFromUnlock) const {
  if (_state != State::None || !level) return false;
  const LevelState& record = *level->LevelStateRecord();
  // A level with picture, seed and houses is remade only if unplayed and under two steps from
  // unlock, whatever limit is passed.
  if (record.hasSprite && record.goodSeed && record.houses) {
    return record.playCount == 0 && level->StepsFromUnlock() < 2;
  }
  return level->StepsFromUnlock() <= maxStepsFromUnlock;
}

void IslandProxy::MaybeGenerateIsland(int maxStepsFromUnlock) {
  if (ShouldGenerate(maxStepsFromUnlock)) GenerateIsland();
}

void IslandProxy::MakeSolver() {
  const LevelState& record = *level->LevelStateRecord();
  const Ref<Campaign> campaign = level->GetCampaign();
  const uint32_t campaignSeed = campaign ? static_cast<uint32_t>(campaign->Seed()) : 0;
  // Unsigned arithmetic wraps where signed overflow would be undefined. Campaign seed 100 and
  // index 2 give 100 + 86542 = 86642.
  const int seed = static_cast<int>(campaignSeed + static_cast<uint32_t>(record.index) * 43271u);
  std::vector<std::string> tilesets;
  for (const LevelObjectReference& reference : record.objectReferences) {
    if (reference.key == LevelObjectReference::Key::Tiles) tilesets.push_back(reference.name);
  }
  if (record.checkpointState != LevelState::CheckpointState::None)
    tilesets.emplace_back("Checkpoint");
  EndWorker();
  multiwave = std::make_shared<MultiWave>(
      level->Name(), Vec3Int(record.width, record.height, record.width), seed, record.seed,
      level->minimumBeach, record.coinTarget, std::move(tilesets));
  multiwave->sharesSetUp = true;
  multiwave->attemptsSideBySide = true;
  thread = std::make_unique<ThreadWorker>();
}

void IslandProxy::GenerateIsland() {
  MakeSolver();
  if (const Ref<IslandGenerator> generator = IslandGenerator::instance) generator->Add(*this);
}

Ref<Island> IslandProxy::CreateIsland(Transform& container) {
  const ScopedProfiler profile("CreateIsland");
  const Ref<Island> made =
      Instantiate(Assets::Template<Island>(IslandBuild::kTemplate), &container);
  made->sceneObject->SetName(level->Name());
  island = made->sceneObject;
  return made;
}

void IslandProxy::DestroyIsland() {
  if (const Ref<Island> built = island ? island->GetComponent<Island>() : Ref<Island>()) {
    built->DestroyIsland();
  } else if (island) {
    engine::Destroy(island);
  }
  island = {};
}

void IslandProxy::FinishedGeneration() {
  LevelState& record = *level->LevelStateRecord();
  record.seed = multiwave ? multiwave->seed2.load() : record.seed;
  std::vector<HouseState> houses;
  houses.reserve(builtHouses.size());
  if (record.houses) {
    const std::vector<HouseState>& old = *record.houses;
    for (size_t house = 0; house < builtHouses.size(); ++house) {
      HouseState made = builtHouses[house];
      if (house < old.size()) {
        // Houses are matched by position. With three on record and four built, the first three
        // keep their condition and the fourth is Saved if the level was played, else Intact.
        made.condition = old[house].condition;
      } else {
        made.condition =
            record.playCount > 0 ? HouseState::Condition::Saved : HouseState::Condition::Intact;
      }
      houses.push_back(made);
    }
  } else {
    int coins = 0;
    for (HouseState made : builtHouses) {
      made.condition = HouseState::Condition::Intact;
      coins += made.value;
      houses.push_back(made);
    }
    record.coinCount = static_cast<uint8_t>(coins);
  }
  record.houses = std::move(houses);
  builtHouses.clear();
  // Read before the flag is set, so that coins are balanced only when the island first becomes
  // good and a rebuild does not shift them again.
  const bool wasGood = record.goodSeed;
  record.goodSeed = true;
  SetState(State::Ready);
  if (multiwave) multiwave->Clear();
  multiwave.reset();
  thread.reset();
  buildPriority = -1;
  preparingToPlay = false;
  if (wasGood) return;

  // Coins this island could not place go to islands not yet made, and those it placed beyond its
  // target are taken from them, one coin an island in turn.
  const Ref<Campaign> campaign = level->GetCampaign();
  if (!campaign || campaign->levels.empty()) return;
  const std::vector<Ref<LevelNode>>& levels = campaign->levels;
  // Ten rounds of the levels bound both loops, which therefore end even when no level can take or
  // give a coin.
  const int passes = 10 * static_cast<int>(levels.size());
  const auto open = [&](int i) -> LevelState* {
    const Ref<LevelNode>& other = levels[static_cast<size_t>(i) % levels.size()];
    LevelState& state = *other->LevelStateRecord();
    // A level solved or under way is passed over, because MakeSolver has already given its target
    // to a solver. This level is skipped too, its goodSeed being set above.
    if (state.goodSeed || !other->islandProxy || other->islandProxy->state() != State::None) {
      return nullptr;
    }
    return &state;
  };
  // A target of 5 with 3 coins placed owes 2, so two open levels gain one each; a target of 3 with
  // 5 placed takes two back, leaving no target below 2 by doing so.
  int owed = record.coinTarget - record.coinCount;
  for (int i = 0; owed > 0 && i < passes; ++i) {
    if (LevelState* other = open(i)) {
      ++other->coinTarget;
      --owed;
    }
  }
  for (int i = 0; owed < 0 && i < passes; ++i) {
    if (LevelState* other = open(i); other && other->coinTarget > 2) {
      --other->coinTarget;
      ++owed;
    }
  }
}

void IslandProxy::MaybeDestroyIsland() {
  if (!level || !level->IsBehindFrontier() || _state != State::Ready) return;
  // Set directly rather than through SetState, so that listeners hear of the change only after the
  // island is gone.
  _state = State::None;
  DestroyIsland();
  onStateChanged(State::None);
}

int IslandProxy::ComputeBuildPriority() const {
  const LevelState& record = *level->LevelStateRecord();
  // The lowest value is built first, and a negative one lets the queue drop the proxy. An unplayed
  // available level 3 steps from the start gets 103, a played one 7 from the end 1007, and a
  // locked one 2 steps from unlock and 7 from the end 3007.
  if (level->IsBehindFrontier()) return record.hasSprite ? -1 : INT_MAX;
  if (preparingToPlay) return 0;
  if (level->IsAvailable()) {
    return level->IsPlayed() ? 1000 + record.stepsFromEnd : 100 + record.stepsFromStart;
  }
  return 1000 * level->StepsFromUnlock() + 1000 + record.stepsFromEnd;
}

void IslandProxy::CancelGeneration() {
  EndWorker();
  thread.reset();
  multiwave.reset();
  DestroyIsland();
  preparingToPlay = false;
  buildPriority = -1;
  // Comes last, so a listener that queues the island again does not have its new solver cleared.
  SetState(State::None);
}

void IslandProxy::EndWorker() {
  if (thread) thread->Abort(true);
}

}  // namespace skerwind
