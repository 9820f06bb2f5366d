#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace skerwind {

/// A flag that stays set until it is unset, which threads can wait for. Setting it, and waiting
/// for it once it is set, cost no system call; only a waiter that found it unset for a moment
/// sleeps, and only then does the setter wake it.
class WaitHandle {
 public:
  explicit WaitHandle(bool initiallySet) : isSet(initiallySet) {}

  void Set() {
    isSet.store(true);
    if (sleepers.load() == 0) return;
    // A sleeper checks the flag under the lock before it sleeps, so it cannot miss this.
    {
      const std::lock_guard lock(mutex);
    }
    changed.notify_all();
  }
  void Reset() { isSet.store(false); }
  void Wait() {
    const auto until = std::chrono::steady_clock::now() + kLook;
    do {
      for (int i = 0; i < 64; ++i) {
        if (isSet.load(std::memory_order_acquire)) return;
        Relax();
      }
    } while (std::chrono::steady_clock::now() < until);
    std::unique_lock lock(mutex);
    sleepers.fetch_add(1);
    changed.wait(lock, [this] { return isSet.load(); });
    sleepers.fetch_sub(1);
  }
  /// Without waiting.
  bool IsSet() const { return isSet.load(); }
  /// Sets `toSet` and waits for `toWait`; the other side always unsets before it sets, so no
  /// signal is missed between the two.
  static void SignalAndWait(WaitHandle& toSet, WaitHandle& toWait) {
    toSet.Set();
    toWait.Wait();
  }

 private:
  /// How long a waiter looks before it sleeps: about a frame of a battle that is not drawn, so
  /// that the workers that a frame hands over to and back meet without sleeping.
  static constexpr std::chrono::microseconds kLook{100};

  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }

  std::atomic<bool> isSet;
  std::atomic<int> sleepers = 0;
  std::mutex mutex;
  std::condition_variable changed;
};

}  // namespace skerwind
