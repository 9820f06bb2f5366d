#pragma once

#include <condition_variable>
#include <mutex>

namespace skerwind {

/// A flag that stays set until it is unset, which threads can wait for.
class WaitHandle {
 public:
  explicit WaitHandle(bool initiallySet) : isSet(initiallySet) {}

  void Set() {
    {
      const std::lock_guard lock(mutex);
      isSet = true;
    }
    changed.notify_all();
  }
  void Reset() {
    const std::lock_guard lock(mutex);
    isSet = false;
  }
  void Wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return isSet; });
  }
  /// Without waiting.
  bool IsSet() const {
    const std::lock_guard lock(mutex);
    return isSet;
  }
  /// Sets `toSet` and waits for `toWait`; the other side always unsets before it sets, so no
  /// signal is missed between the two.
  static void SignalAndWait(WaitHandle& toSet, WaitHandle& toWait) {
    toSet.Set();
    toWait.Wait();
  }

 private:
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool isSet;
};

}  // namespace skerwind
