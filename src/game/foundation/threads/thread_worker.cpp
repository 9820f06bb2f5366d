/*
 * Runs a routine step by step on a thread of its own. `Launch` starts the thread, and `Run` asks
 * `MayGoOn` before each step, which is where the thread parks while suspended and learns that it
 * should stop. The owner and the thread share the two flags and the stored exception under one
 * mutex.
 */
#include "game/foundation/threads/thread_worker.h"

#include "engine/core/log.h"
#include "game/foundation/threads/work_progress.h"
#include "game/prelude.h"

namespace skerwind {

ThreadWorker::~ThreadWorker() { Abort(true); }

void ThreadWorker::Suspend() {
  const std::lock_guard lock(mutex);
  // Once an abort is wanted, the flag stays false: `MayGoOn` waits for it before it looks at
  // `wantAbort`, so a suspended thread would never see the abort.
  suspended = !wantAbort;
}

void ThreadWorker::Resume() {
  const std::lock_guard lock(mutex);
  suspended = false;
  wakeUp.notify_one();
}

void ThreadWorker::Abort(bool block) {
  {
    const std::lock_guard lock(mutex);
    wantAbort = true;
  }
  Resume();
  if (block && childThread.joinable()) childThread.join();
}

bool ThreadWorker::IsSuspended() const {
  const std::lock_guard lock(mutex);
  return running && suspended;
}

std::exception_ptr ThreadWorker::Exception() const {
  const std::lock_guard lock(mutex);
  return exception;
}

void ThreadWorker::SetException(std::exception_ptr error) {
  const std::lock_guard lock(mutex);
  exception = std::move(error);
}

void ThreadWorker::Launch(std::function<bool()> stepRoutine, std::string workerName) {
  Assert(!step, "A worker starts only once");
  step = std::move(stepRoutine);
  name = std::move(workerName);
  // Set before the thread exists, or a routine that ends at once could have its `running = false`
  // overwritten.
  running = true;
  try {
    childThread = std::thread(&ThreadWorker::Run, this);
  } catch (...) {
    step = nullptr;
    name.clear();
    running = false;
    throw;
  }
}

void ThreadWorker::Run() {
  try {
    while (MayGoOn() && step()) WorkProgress::Note();
  } catch (const std::exception& error) {
    ReportFailure(error);
  }
  // Comes last, after any exception is stored, so that an owner who sees the worker completed
  // finds `Exception` filled in.
  running = false;
}

bool ThreadWorker::MayGoOn() {
  std::unique_lock lock(mutex);
  wakeUp.wait(lock, [this] { return !suspended; });
  return !wantAbort;
}

void ThreadWorker::ReportFailure(const std::exception& error) {
  SetException(std::current_exception());
  Log::Exception(error);
  Log::Error("Error occured in thread - '{}'", name);
}

}  // namespace skerwind
