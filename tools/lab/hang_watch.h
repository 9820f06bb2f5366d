#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace lab {

/// Ends the process with a failure when one task, such as a frame, never returns.
class HangWatch {
 public:
  /// Watched from its creation to its end.
  class Task {
   public:
    explicit Task(HangWatch& watch) : watch(watch) { watch.Mark(true); }
    ~Task() { watch.Mark(false); }

   private:
    HangWatch& watch;
  };

 private:
  void Mark(bool isBusy);
  void Watch(std::stop_token stop);

  std::mutex mutex;
  std::condition_variable_any wake;
  uint64_t marks = 0;
  bool busy = false;
  std::jthread thread{[this](std::stop_token stop) { Watch(stop); }};
};

}  // namespace lab
