#include "game/navigation/fields/wait_handle.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace skerwind {
namespace {

// Turns handed over and back as the unit and field workers do, now at once, now after a look and
// now after the waiter has gone to sleep: a lost wake-up hangs, and a turn taken out of order shows
// in the count.
TEST(WaitHandle, HandsTurnsOverAndBackWhetherTheWaiterLooksOrSleeps) {
  constexpr int kTurns = 3000;
  WaitHandle toWorker(false), toMain(false);
  int turns = 0;  // Written only by the side whose turn it is.
  std::thread worker([&] {
    for (int i = 0; i < kTurns; ++i) {
      toWorker.Wait();
      toWorker.Reset();
      EXPECT_EQ(turns, 2 * i + 1);
      ++turns;
      if (i % 700 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      toMain.Set();
    }
  });
  for (int i = 0; i < kTurns; ++i) {
    EXPECT_EQ(turns, 2 * i);
    ++turns;
    if (i % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (i % 2) {
      WaitHandle::SignalAndWait(toWorker, toMain);
    } else {
      toWorker.Set();
      toMain.Wait(WaitHandle::kHandBackLook);
    }
    toMain.Reset();
  }
  worker.join();
  EXPECT_EQ(turns, 2 * kTurns);
  EXPECT_FALSE(toMain.IsSet());
}

}  // namespace
}  // namespace skerwind
