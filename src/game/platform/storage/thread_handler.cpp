/*
 * Drives a worker thread turn by turn: a turn heeds a pause or restart, runs one part, and then
 * decides whether to go on. Callers set flags under `stateLock`, and `stateChanged` wakes whoever
 * waits for them. A part runs under `partsLock` alone, so requests can be made meanwhile.
 */
#include "game/platform/storage/thread_handler.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/core/platform_log.h"

namespace skerwind {
namespace {

// Linux allows 16 bytes with the closing zero and refuses longer names, so `SystemSaveLoadAddon`
// is cut to `SystemSaveLoadA`.
constexpr size_t kLongestThreadName = 15;
constexpr int kNicenessPerPriority = 2;

}  // namespace

template <class T>
T ThreadHandler::Get(const T& field) const {
  std::scoped_lock lock(stateLock);
  return field;
}

template <class T>
void ThreadHandler::Set(T& field, T value) {
  std::scoped_lock lock(stateLock);
  field = value;
  stateChanged.notify_all();
}

void ThreadHandler::Start() {
  std::scoped_lock lock(stateLock);
  const bool wasAborting = std::exchange(abortWanted, false);
  // The worker tests the flags and clears `running` without letting go of the lock in between, so
  // one that is seen running here will still see a cancelled abort or a restart.
  if (running) {
    if (!wasAborting && runOnce) restartWanted = true;
    return;
  }
  // A worker that has ended stays joinable until it is joined, and assigning over a joinable
  // thread would end the program.
  if (thread.joinable()) thread.join();
  thread = std::thread(&ThreadHandler::Work, this);
  running = restartWanted = true;
  pauseWanted = false;
}

void ThreadHandler::Restart() { Set(restartWanted, true); }
bool ThreadHandler::Running() const { return Get(running); }
bool ThreadHandler::PauseThread() const { return Get(pauseWanted); }
void ThreadHandler::SetPauseThread(bool value) { Set(pauseWanted, value); }
bool ThreadHandler::AbortThread() const { return Get(abortWanted); }
void ThreadHandler::SetAbortThread(bool value) { Set(abortWanted, value); }
bool ThreadHandler::RunThreadOnce() const { return Get(runOnce); }
void ThreadHandler::SetRunThreadOnce(bool value) { Set(runOnce, value); }
void ThreadHandler::Complete() { Set(completeWanted, true); }
ThreadPriority ThreadHandler::Priority() const { return Get(priority); }

bool ThreadHandler::ThreadPaused() const {
  std::scoped_lock lock(stateLock);
  return paused && pauseWanted;
}

void ThreadHandler::Pause(bool block) {
  SetPauseThread(true);
  std::unique_lock lock(stateLock);
  if (block) stateChanged.wait(lock, [this] { return paused || !pauseWanted; });
}

void ThreadHandler::Abort(bool block) {
  SetAbortThread(true);
  if (!block) return;
  std::unique_lock lock(stateLock);
  // The wait releases `stateLock`, which the worker needs in order to end; joining a running
  // worker with the lock held would deadlock.
  stateChanged.wait(lock, [this] { return !running; });
  if (thread.joinable()) thread.join();
}

void ThreadHandler::SetPriority(ThreadPriority value) {
  std::scoped_lock lock(stateLock);
  priority = value;
  ApplyPriority();
}

void ThreadHandler::ApplyPriority() const {
  // To `setpriority` an id of 0 means the caller, so without this check a priority set before the
  // start would change the wrong thread.
  if (workerId == 0) return;
  const int stepsBelowNormal =
      static_cast<int>(ThreadPriority::Normal) - static_cast<int>(priority);
  const int normal = getpriority(PRIO_PROCESS, getpid());
  // Higher niceness means less priority: with the process at 0, `Lowest` gives 4, `BelowNormal` 2
  // and `Highest` -4.
  setpriority(PRIO_PROCESS, workerId, normal + stepsBelowNormal * kNicenessPerPriority);
}

void ThreadHandler::AddPart(Action<> part) {
  std::scoped_lock lock(partsLock);
  parts.push_back(std::move(part));
}

void ThreadHandler::RemovePart(const Action<>& part) {
  std::scoped_lock lock(partsLock);
  if (const auto found = std::ranges::find(parts, part); found != parts.end()) parts.erase(found);
}

void ThreadHandler::ClearParts() {
  std::scoped_lock lock(partsLock);
  parts.clear();
}

bool ThreadHandler::HasPart(const Action<>& part) const {
  std::scoped_lock lock(partsLock);
  return std::ranges::find(parts, part) != parts.end();
}

void ThreadHandler::Work() {
  pthread_setname_np(pthread_self(), threadName.substr(0, kLongestThreadName).c_str());
  std::unique_lock lock(stateLock);
  workerId = gettid();
  ApplyPriority();

  bool finished = false;
  do {
    // `continue` jumps to the loop's condition, so an abort during a pause ends the loop without
    // running another part.
    if (!BeginTurn(lock)) continue;
    lock.unlock();
    const bool passEnded = RunNextPart();
    lock.lock();
    finished = completeWanted || (passEnded && runOnce && !restartWanted);
  } while (!finished && !abortWanted);

  // Copied before `running` is cleared, because from then on the owner may set up the next pass
  // with other handlers. The posted call holds this copy and not the handler itself.
  const Event<> completion = OnCompletion.Snapshot();
  workerId = 0;
  running = false;
  paused = true;
  stateChanged.notify_all();
  lock.unlock();
  if (finished) BasePlatformManager::AddToNextUpdate([completion] { completion(); });
}

bool ThreadHandler::BeginTurn(std::unique_lock<std::mutex>& lock) {
  paused = pauseWanted;
  if (paused) {
    stateChanged.notify_all();
    stateChanged.wait(lock, [this] { return !pauseWanted || abortWanted; });
    return false;
  }
  if (std::exchange(restartWanted, false)) nextPart = 0;
  return true;
}

bool ThreadHandler::RunNextPart() {
  // Locks are not fair, so without this a rotation could keep `AddPart` waiting for ever.
  if (!RunThreadOnce()) std::this_thread::yield();
  std::scoped_lock lock(partsLock);
  // The list may have shrunk since the last turn; an empty one counts as a finished pass.
  if (nextPart < parts.size()) {
    try {
      parts[nextPart]();
    } catch (const std::exception& exception) {
      platform::Debug::ThreadLogError("Failed Update | Call: {0} | Source: {1} | Message: {2}",
                                      nextPart, ShortTypeName(typeid(exception)), exception.what());
    } catch (...) {
      // Whatever a part throws, an uncaught one would end the whole game.
      platform::Debug::ThreadLogError("Failed Update | Call: {0} | Source: {1} | Message: {2}",
                                      nextPart, "unknown", "not a standard exception");
    }
    // Counted after a throw too, or a failing part would be run again on the next turn.
    ++nextPart;
  }
  if (nextPart < parts.size()) return false;
  nextPart = 0;
  return true;
}

}  // namespace skerwind
