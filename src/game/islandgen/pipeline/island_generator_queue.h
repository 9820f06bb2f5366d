#pragma once

#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "game/prelude.h"

namespace skerwind {

class IslandProxy;

/// Moves islands through generation: those waiting for a worker thread, those whose solver runs
/// (at most `maxThreads` at once) and those solved and waiting to be built, each list in build
/// priority order. All on the main thread; only the solvers run on the workers.
class IslandGeneratorQueue {
 public:
  using List = std::vector<std::shared_ptr<IslandProxy>>;

  /// Ignored for a proxy that is queued already or ready.
  void Add(const std::shared_ptr<IslandProxy>& proxy, bool allowThreads);
  const List* GetQueue(const IslandProxy& proxy) const;
  bool Contains(const IslandProxy& proxy) const { return GetQueue(proxy) != nullptr; }
  int Count() const;
  bool ContainsAny() const { return Count() > 0; }
  void Sort();
  /// Drops waiting proxies of negative priority; running solvers are left alone.
  void RemoveUnbuildables();
  std::shared_ptr<IslandProxy> TryPop();

  bool enabled() const { return _enabled; }
  void Enable();
  void Disable();
  /// Aborts every running solver, waits for each, and empties the lists.
  void ShutDown();
  /// The same a frame at a time, without blocking.
  Routine<> ShutDownRoutine();
  /// Collects finished solvers, keeps changed seeds and starts waiting ones.
  void Update();

  int maxThreads = 3;
  int generatorFailCount = 0;
  List threadQueue;
  List threads;
  List buildQueue;

 private:
  bool _enabled = false;
};

}  // namespace skerwind
