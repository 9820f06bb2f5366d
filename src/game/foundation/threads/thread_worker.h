#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace skerwind {

/// Steps one routine on a thread of its own. Suspending and aborting take effect between steps.
/// All methods are for the owner's thread.
class ThreadWorker {
 public:
  ThreadWorker() = default;
  template <class Steps>
  ThreadWorker(Steps routine, std::string name) {
    Start(std::move(routine), std::move(name));
  }
  /// Aborts and waits for the step in hand, so declare a worker after the data that it works on.
  ~ThreadWorker();

  /// Takes a Routine of any kind and ignores what it yields. A worker starts only once.
  template <class Steps>
  void Start(Steps routine, std::string name) {
    auto kept = std::make_shared<Steps>(std::move(routine));
    Launch([kept] { return kept->Step(); }, std::move(name));
  }

  /// Has no effect on a worker that is stopping.
  void Suspend();
  void Resume();
  /// With `block`, returns only when the worker is completed.
  void Abort(bool block);

  bool IsRunning() const { return running; }
  bool IsSuspended() const;
  /// True before the start and after the end. All that the routine wrote can then be read.
  bool IsCompleted() const { return !running; }

  /// What the routine threw, which has been logged already.
  std::exception_ptr Exception() const;
  void SetException(std::exception_ptr error);
  bool Exceptioned() const { return Exception() != nullptr; }

 private:
  void Launch(std::function<bool()> stepRoutine, std::string workerName);
  void Run();
  /// Waits while suspended, and says whether to take another step.
  bool MayGoOn();
  void ReportFailure(const std::exception& error);

  std::function<bool()> step;
  std::string name;
  std::atomic<bool> running = false;
  std::thread childThread;

  mutable std::mutex mutex;  ///< Guards what follows.
  std::condition_variable wakeUp;
  bool suspended = false;
  bool wantAbort = false;
  std::exception_ptr exception;
};

}  // namespace skerwind
