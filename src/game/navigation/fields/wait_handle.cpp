#include "game/navigation/fields/wait_handle.h"

#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace skerwind {
namespace {

/// The round of workers handed work together. Its lock is held while its first wakes the others,
/// so that none of them is destroyed under the waking.
struct Round {
  std::mutex mutex;
  bool firstAsleep = false;           ///< Its first was woken and has not yet started.
  const WaitHandle* first = nullptr;  ///< The first woken last.
  std::vector<WaitHandle*> others;
};

/// Never freed, as handles may outlive the statics at exit.
Round& TheRound() {
  static Round* round = new Round;
  return *round;
}

}  // namespace

WaitHandle::~WaitHandle() {
  Round& round = TheRound();
  const std::lock_guard lock(round.mutex);
  std::erase(round.others, this);
  if (round.first == this) round.first = nullptr;
}

void WaitHandle::SetInRound() {
  Round& round = TheRound();
  {
    // Set and asked under the round's lock: a round's first is then one still waiting when it was
    // chosen, whose `WakeRound` (which needs the lock) comes after the choice. Chosen after it
    // had woken by itself and woken its round, it would never wake the round again, and from then
    // on no worker of any round would be woken.
    const std::lock_guard lock(round.mutex);
    isSet.store(true);
    if (sleepers.load() == 0) return;
    // The first itself is woken here again, never left to wake itself: now and then, on a busy
    // machine, the first set again was found asleep with its round (both workers), and nobody
    // was left to wake them.
    if (round.firstAsleep && round.first != this) {
      // It may be there still from a step that was taken back before its first woke it.
      if (std::ranges::find(round.others, this) == round.others.end()) round.others.push_back(this);
      return;
    }
    round.firstAsleep = true;
    round.first = this;
  }
  Wake();
}

bool WaitHandle::NapUntil(std::chrono::steady_clock::time_point until,
                          std::chrono::steady_clock::duration nap) {
  while (!isSet.load(std::memory_order_acquire)) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    std::this_thread::sleep_for(std::min(until - now, nap));
  }
  return true;
}

void StepPace::NapFinely() {
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
}

void StepPace::Handed(Clock::time_point handed, std::uint64_t step) {
  const auto apart = static_cast<Clock::rep>(step > lastStep ? step - lastStep : 1);
  const Clock::duration since = (handed - last) / apart;
  lastStep = step;
  // A period after a pause, or the first, is taken as it is; then each step moves it by an eighth.
  period = period > kNapsWithin ? since : (7 * period + since) / 8;
  last = handed;
}

bool StepPace::NapForNext(WaitHandle& handle) const {
  if (period > kNapsWithin) return false;
  // Woken by its own timer on its own processor, a napper costs the thread that hands over
  // nothing; a nap takes some 15 µs of its processor, so the first lasts most of a period.
  constexpr auto kShortNap = std::chrono::microseconds(1);
  return handle.NapUntil(last + period * 7 / 10, period) ||
         handle.NapUntil(last + 3 * period, kShortNap);
}

void WaitHandle::WakeRound() {
  Round& round = TheRound();
  const std::lock_guard lock(round.mutex);
  round.firstAsleep = false;
  for (WaitHandle* other : round.others) other->Wake();
  round.others.clear();
}

void WaitHandle::EnsureAwake() {
  Round& round = TheRound();
  const std::lock_guard lock(round.mutex);
  const auto found = std::ranges::find(round.others, this);
  if (found == round.others.end()) return;
  round.others.erase(found);
  Wake();
}

}  // namespace skerwind
