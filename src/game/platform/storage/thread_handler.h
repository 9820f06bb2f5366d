#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/shared_event.h"
#include "game/prelude.h"

namespace skerwind {

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

/// Runs a list of parts on a worker thread of its own, once or in rotation. The worker looks at
/// requests to pause, restart and abort between parts. What a part throws is logged, and the part
/// counts as done. Any thread may call it, except that a part must not wait for its own worker.
class ThreadHandler {
 public:
  /// Runs on the main thread after the worker has finished; not after an abort.
  SharedEvent<> OnCompletion;

  explicit ThreadHandler(std::string threadName) : threadName(std::move(threadName)) {}
  /// Waits for the part that is running.
  ~ThreadHandler() { Abort(true); }

  /// Starts a worker. If there is one, this cancels a pending abort, or else in run-once mode makes
  /// it begin again with the first part.
  void Start();
  /// Makes the worker go on with the first part.
  void Restart();
  /// False from just before the completion is posted.
  bool Running() const;

  bool PauseThread() const;
  void SetPauseThread(bool value);
  /// A pause is asked for and no part is running.
  bool ThreadPaused() const;
  void Pause(bool block);

  bool AbortThread() const;
  void SetAbortThread(bool value);
  void Abort(bool block);
  /// A thread cannot be stopped safely from outside, so this too lets the running part return.
  void ForceAbort() { Abort(true); }

  bool RunThreadOnce() const;
  void SetRunThreadOnce(bool value);
  /// Ends the rotation after at most one more part, with the completion. This lasts for good.
  void Complete();

  ThreadPriority Priority() const;
  /// A wish: the system may refuse to raise a priority.
  void SetPriority(ThreadPriority value);

  // These wait for the part that is running.
  void AddPart(Action<> part);
  void RemovePart(const Action<>& part);
  void ClearParts();
  bool HasPart(const Action<>& part) const;

  void ClearComplete() { OnCompletion.Clear(); }

 private:
  void Work();
  /// False when the turn was spent in a pause.
  bool BeginTurn(std::unique_lock<std::mutex>& lock);
  /// True when that was the last part.
  bool RunNextPart();
  void ApplyPriority() const;

  template <class T>
  T Get(const T& field) const;
  template <class T>
  void Set(T& field, T value);

  const std::string threadName;

  /// Held while a part runs. It is taken before `stateLock`.
  mutable std::recursive_mutex partsLock;
  std::vector<Action<>> parts;
  size_t nextPart = 0;  ///< The worker's own.

  mutable std::mutex stateLock;
  std::condition_variable stateChanged;
  std::thread thread;
  int workerId = 0;  ///< The system's id of the running worker, or 0.
  ThreadPriority priority = ThreadPriority::BelowNormal;
  bool running = false;
  bool pauseWanted = true;
  bool paused = true;
  bool abortWanted = false;
  bool restartWanted = false;
  bool completeWanted = false;
  bool runOnce = false;
};

}  // namespace skerwind
