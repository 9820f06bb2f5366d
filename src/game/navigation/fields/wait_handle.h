#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace skerwind {

/// A flag that stays set until it is unset, which threads can wait for. Setting it, and waiting
/// for it once it is set, cost no system call: only a waiter that finds it unset sleeps, and only
/// then does the setter wake it.
class WaitHandle {
 public:
  explicit WaitHandle(bool initiallySet) : isSet(initiallySet) {}
  WaitHandle(const WaitHandle&) = delete;
  WaitHandle& operator=(const WaitHandle&) = delete;
  ~WaitHandle();

  void Set() {
    isSet.store(true);
    if (sleepers.load() == 0) return;
    Wake();
  }
  /// Sets it for a sleeping worker that is handed work in a round with others, as the fields of
  /// both sides are at the end of a frame: only the first of a round is woken here, and it wakes
  /// the rest as it starts (`WakeRound`), so that the thread that hands them over makes one system
  /// call for them all. Whoever waits for such a worker's answer calls `EnsureAwake` first.
  void SetInRound();
  /// For a worker that has just woken: wakes those handed work in its round after it.
  static void WakeRound();
  /// Wakes the worker now if it still waits for a peer of its round to wake it.
  void EnsureAwake();
  void Reset() { isSet.store(false); }
  /// Looks for the flag for up to `look` before it sleeps.
  void Wait(std::chrono::microseconds look = {}) {
    if (isSet.load(std::memory_order_acquire)) return;
    if (look.count() > 0) {
      const auto until = std::chrono::steady_clock::now() + look;
      do {
        for (int i = 0; i < 64; ++i) {
          if (isSet.load(std::memory_order_acquire)) return;
          Relax();
        }
      } while (std::chrono::steady_clock::now() < until);
    }
    std::unique_lock lock(mutex);
    sleepers.fetch_add(1);
    changed.wait(lock, [this] { return isSet.load(); });
    sleepers.fetch_sub(1);
  }
  /// Looks for the flag in naps of at most `nap` until `until`, and says whether it came. A
  /// napper is no sleeper: setting the flag makes no system call for it, where waking a sleeper on
  /// another processor costs the setter some 10 µs on a virtual machine.
  bool NapUntil(std::chrono::steady_clock::time_point until,
                std::chrono::steady_clock::duration nap);
  /// Without waiting.
  bool IsSet() const { return isSet.load(); }
  /// Sets `toSet` and waits for `toWait`; the other side always unsets before it sets, so no
  /// signal is missed between the two.
  static void SignalAndWait(WaitHandle& toSet, WaitHandle& toWait) {
    toSet.Set();
    toWait.Wait();
  }

  /// How long the main thread looks for a worker's hand-back before it sleeps, when the worker's
  /// step runs over. The workers themselves sleep at once: their wait lasts the rest of a frame,
  /// and looking for that long takes a processor from the threads that have work.
  static constexpr std::chrono::microseconds kHandBackLook{100};

 private:
  void Wake() {
    // A sleeper looks at the flag under the lock before it sleeps, so it cannot miss this.
    {
      const std::lock_guard lock(mutex);
    }
    changed.notify_all();
  }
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

/// The pace at which a worker is handed steps, kept by the worker from the times of the
/// hand-overs, so that while steps come frame after frame it naps until the next is due rather
/// than sleeps until it is woken. It naps through most of a period at once, then in short naps;
/// a step that is well overdue, or steps far apart, are slept for.
class StepPace {
 public:
  using Clock = std::chrono::steady_clock;
  /// Steps further apart than this are slept for.
  static constexpr Clock::duration kNapsWithin = std::chrono::milliseconds(1);

  /// Makes this thread's naps end within a microsecond of their time rather than within the
  /// default slack of timers, 50 µs.
  static void NapFinely();
  /// Notes the step handed over at `handed`, the `step`th handed over. Those between it and the
  /// step noted before were taken back unseen; the pace is that of the hand-overs, not of the
  /// steps this worker ran, or each step taken back would lengthen the naps that made it late.
  void Handed(Clock::time_point handed, std::uint64_t step);
  /// The time between hand-overs as it is kept, or more than `kNapsWithin` before it is known.
  Clock::duration Period() const { return period; }
  /// Naps until `handle` is set or the next step is overdue by two periods; whether it was set.
  bool NapForNext(WaitHandle& handle) const;

 private:
  Clock::time_point last{};
  std::uint64_t lastStep = 0;
  Clock::duration period = Clock::duration::max();
};

/// Steps handed to a worker one at a time, each begun by exactly one side: by the worker, or by
/// the thread that handed it over, when that one needs the step's result and finds that the
/// worker has not yet begun it. On a busy machine a woken worker can wait for a processor for
/// longer than a frame; the step is then run where it is needed rather than waited for.
class StepClaims {
 public:
  /// Hands over the next step; the one before has been claimed.
  void Hand() { handed.fetch_add(1); }
  /// Whether the step handed over last is the caller's to run. It is nobody else's then.
  bool Claim() {
    std::uint64_t before = handed.load() - 1;
    return claimed.compare_exchange_strong(before, before + 1);
  }
  /// How many steps have been handed over; for the claimer, the number of the step it holds.
  std::uint64_t Count() const { return handed.load(); }

 private:
  std::atomic<std::uint64_t> handed = 0;
  std::atomic<std::uint64_t> claimed = 0;
};

}  // namespace skerwind
