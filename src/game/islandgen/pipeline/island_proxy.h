#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/gameflow/village/house_state.h"
#include "game/prelude.h"

namespace skerwind {

class Island;
class LevelNode;
class MultiWave;

/// Stands for the island of one level: decides when it is made, gives its solver the level's
/// seeds, size and tile sets, and carries it through the generator's queues. Owned by its level
/// node, and referenced by the queues for as long as they hold it.
class IslandProxy {
 public:
  enum class State { None, GenerateQueue, Generating, BuildQueue, Building, Ready };

  explicit IslandProxy(Ref<LevelNode> level) : level(std::move(level)) {}
  /// Aborts the worker and waits for its step in hand.
  ~IslandProxy();

  State state() const { return _state; }
  /// Raises `onStateChanged` only when the state changes.
  void SetState(State next);
  bool isGenerating() const { return _state != State::None && _state != State::Ready; }
  const Ref<LevelNode>& levelNode() const { return level; }

  bool ShouldGenerate(int maxStepsFromUnlock) const;
  void MaybeGenerateIsland(int maxStepsFromUnlock);
  /// A new solver from the campaign's seed and the level's, handed to the island generator.
  void GenerateIsland();
  /// Makes a fresh solver and an unstarted worker without queueing them.
  void MakeSolver();
  /// A copy of the island template under the container, named after the level, kept in `island`.
  Ref<Island> CreateIsland(Transform& container);
  /// The island's destroy hooks, then the island; none is harmless.
  void DestroyIsland();
  /// Writes what the build made into the level's record: the seed, the houses and, on a first
  /// build, the coins, which are balanced against the targets of levels not yet made.
  void FinishedGeneration();
  void MaybeDestroyIsland();
  void UpdateBuildPriority() { buildPriority = ComputeBuildPriority(); }
  int ComputeBuildPriority() const;
  /// Forgets the solver and the worker, ending the worker first.
  void CancelGeneration();
  /// Ends a running worker promptly; the solver is kept.
  void EndWorker();

  std::shared_ptr<MultiWave> multiwave;
  /// Declared after the solver that it works on.
  std::unique_ptr<ThreadWorker> thread;
  Ref<SceneObject> island;
  /// Filled by the island build: a record for each house of the village, in its order, with its
  /// coins and footprint.
  std::vector<HouseState> builtHouses;
  bool preparingToPlay = false;
  int buildPriority = -1;
  Event<State> onStateChanged;

 private:
  Ref<LevelNode> level;
  State _state = State::None;
};

}  // namespace skerwind
