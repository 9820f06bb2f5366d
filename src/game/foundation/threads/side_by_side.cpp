#include "game/foundation/threads/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace skerwind {
namespace {

/// One call's ranges. The helpers hold it as long as they look at it, so one that wakes after the
/// call has returned finds every range taken and leaves.
struct Job {
  const std::function<void(size_t, size_t)>* each = nullptr;
  size_t count = 0;
  size_t grain = 1;
  size_t ranges = 0;
  std::atomic<size_t> next = 0;
  std::atomic<size_t> done = 0;
  std::mutex mutex;  ///< Guards what follows.
  std::condition_variable finished;
  std::exception_ptr failure;

  /// Takes ranges until none is left; says whether it finished the last of them.
  bool TakeRest() {
    bool last = false;
    for (size_t range = next++; range < ranges; range = next++) {
      try {
        (*each)(range* grain, std::min(count, (range + 1) * grain));
      } catch (...) {
        const std::scoped_lock lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      last = ++done == ranges;
    }
    return last;
  }
};

/// The helpers wait for jobs from the first call on, and take a job's ranges beside its caller.
/// A caller never waits for a helper to wake: it takes the ranges that no helper has taken
/// itself, so a helper that the system holds back costs nothing.
class Helpers {
 public:
  Helpers() {
    for (size_t i = 0; i + 1 < kSideBySideThreads; ++i) {
      try {
        threads.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // Without another thread the ranges are taken by those there are.
      }
    }
  }
  ~Helpers() {
    {
      const std::scoped_lock lock(mutex);
      stopping = true;
    }
    wake.notify_all();
  }

  void Offer(const std::shared_ptr<Job>& job) {
    if (threads.empty()) return;
    {
      const std::scoped_lock lock(mutex);
      offered = job;
      ++generation;
    }
    wake.notify_all();
  }

 private:
  void Serve() {
    uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        job = offered;
      }
      if (job && job->TakeRest()) {
        const std::scoped_lock lock(job->mutex);
        job->finished.notify_all();
      }
    }
  }

  std::mutex mutex;  ///< Guards what follows.
  std::condition_variable wake;
  std::shared_ptr<Job> offered;
  uint64_t generation = 0;
  bool stopping = false;
  std::vector<std::jthread> threads;  ///< Last, so that they go first.
};

}  // namespace

void SideBySide(size_t count, size_t grain, const std::function<void(size_t, size_t)>& each) {
  if (count == 0) return;
  grain = std::max<size_t>(grain, 1);
  const size_t ranges = (count + grain - 1) / grain;
  if (ranges == 1 || std::thread::hardware_concurrency() <= 1) {
    each(0, count);
    return;
  }
  static Helpers helpers;
  const auto job = std::make_shared<Job>();
  job->each = &each;
  job->count = count;
  job->grain = grain;
  job->ranges = ranges;
  helpers.Offer(job);
  job->TakeRest();
  std::unique_lock lock(job->mutex);
  job->finished.wait(lock, [&] { return job->done == ranges; });
  if (job->failure) std::rethrow_exception(job->failure);
}

}  // namespace skerwind
