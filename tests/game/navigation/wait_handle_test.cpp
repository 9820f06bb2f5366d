#include "game/navigation/fields/wait_handle.h"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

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

// Workers handed work in rounds, as the fields of both sides are: the first of each round is
// woken by the setter and the rest by it, or by the waiter when their first never wakes them.
TEST(WaitHandle, WakesARoundOfWorkersThroughItsFirstOrThroughTheWaiter) {
  constexpr int kWorkers = 3;
  constexpr int kTurns = 1000;
  struct Worker {
    WaitHandle toWorker{false}, toMain{false};
    int turns = 0;
    std::thread thread;
  };
  std::array<Worker, kWorkers> workers;
  for (int w = 0; w < kWorkers; ++w) {
    Worker& worker = workers[w];
    // The last never wakes its round, as a first that was woken to stop would not.
    const bool wakesRound = w + 1 < kWorkers;
    worker.thread = std::thread([&worker, wakesRound] {
      for (int i = 0; i < kTurns; ++i) {
        worker.toWorker.Wait();
        if (wakesRound) WaitHandle::WakeRound();
        worker.toWorker.Reset();
        ++worker.turns;
        if (i % 300 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        worker.toMain.Set();
      }
    });
  }
  for (int i = 0; i < kTurns; ++i) {
    // Now one and now another comes first in the round.
    for (int k = 0; k < kWorkers; ++k) workers[(i + k) % kWorkers].toWorker.SetInRound();
    for (Worker& worker : workers) {
      worker.toWorker.EnsureAwake();
      worker.toMain.Wait(WaitHandle::kHandBackLook);
      worker.toMain.Reset();
      EXPECT_EQ(worker.turns, i + 1);
    }
    if (i % 250 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (Worker& worker : workers) worker.thread.join();
}

// The fields' hand-over: each frame the main thread takes back the step it handed to each worker
// the frame before, running it itself when the worker has not begun it, and hands over the next in
// a round, without ever calling `EnsureAwake`. However the wake-ups fall, the workers are still
// woken at the end: a round whose first was chosen after it had woken by itself would leave them
// asleep for good, and the main thread running every step.
TEST(WaitHandle, ARoundKeepsWakingItsWorkersWhileTheirStepsAreTakenBack) {
  constexpr int kWorkers = 2;
  constexpr int kFrames = 20000;
  struct Worker {
    WaitHandle toWorker{false}, toMain{false};
    StepClaims steps;
    bool handed = false;
    std::atomic<int> ran = 0;
    std::thread thread;
  };
  std::array<Worker, kWorkers> workers;
  std::atomic<bool> stop = false;
  for (Worker& worker : workers) {
    worker.thread = std::thread([&worker, &stop] {
      while (true) {
        worker.toWorker.Wait();
        WaitHandle::WakeRound();
        worker.toWorker.Reset();
        if (stop) break;
        if (!worker.steps.Claim()) continue;
        ++worker.ran;
        worker.toMain.Set();
      }
    });
  }
  const auto takeBack = [](Worker& worker) {
    if (!std::exchange(worker.handed, false)) return;
    if (!worker.steps.Claim()) worker.toMain.Wait(WaitHandle::kHandBackLook);
  };
  const auto hand = [](Worker& worker) {
    worker.toMain.Reset();
    worker.steps.Hand();
    worker.handed = true;
    worker.toWorker.SetInRound();
  };
  for (int frame = 0; frame < kFrames; ++frame) {
    for (Worker& worker : workers) {
      takeBack(worker);
      hand(worker);
    }
    // Frames of 0 to 30 us: now the workers are asleep at the hand-over, now just waking.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(frame % 31);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  for (Worker& worker : workers) {
    takeBack(worker);
    const int before = worker.ran;
    hand(worker);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (worker.ran == before && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_EQ(worker.ran, before + 1) << "a worker was left asleep";
    worker.handed = false;
  }
  stop = true;
  for (Worker& worker : workers) {
    worker.toWorker.Set();
    worker.thread.join();
  }
}

// Steps handed to a worker that now begins them at once, now late and now never: each step is
// run once, by the worker or by the side that needs it, and before the next is handed over.
TEST(WaitHandle, RunsEveryStepOnceWhicheverSideClaimsIt) {
  constexpr int kSteps = 3000;
  WaitHandle toWorker(false), done(false);
  StepClaims steps;
  std::atomic<bool> stop = false;
  std::vector<int> runs(kSteps, 0);
  std::atomic<int> current = -1;  // The step handed over last.
  int byWorker = 0, byMain = 0;
  std::thread worker([&] {
    for (int i = 0;; ++i) {
      toWorker.Wait();
      toWorker.Reset();
      if (stop) break;
      if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (!steps.Claim()) continue;
      ++runs[current];
      ++byWorker;
      done.Set();
    }
  });
  for (int i = 0; i < kSteps; ++i) {
    done.Reset();
    current = i;
    steps.Hand();
    toWorker.Set();
    if (i % 2) std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (steps.Claim()) {
      ++runs[i];
      ++byMain;
    } else {
      done.Wait(WaitHandle::kHandBackLook);
    }
    EXPECT_EQ(runs[i], 1) << "step " << i;
  }
  stop = true;
  toWorker.Set();
  worker.join();
  EXPECT_EQ(byWorker + byMain, kSteps);
  EXPECT_GT(byWorker, 0);
  EXPECT_GT(byMain, 0);
  EXPECT_THAT(runs, testing::Each(1));
}

// A worker that keeps the pace of its steps finds those that come frame after frame by napping
// for them; after a pause it sleeps, and the next hand-over wakes it as before.
TEST(StepPace, NapsForStepsThatComeFrameAfterFrameAndSleepsThroughAPause) {
  using Clock = StepPace::Clock;
  constexpr int kFrames = 400;
  WaitHandle toWorker(false), toMain(false);
  std::atomic<Clock::rep> handedAt = 0;
  std::atomic<std::uint64_t> handed = 0;
  std::atomic<bool> stop = false;
  int steps = 0;  // Written by the worker before it hands back.
  bool lastNapped = true;
  std::thread worker([&] {
    StepPace::NapFinely();
    StepPace pace;
    while (true) {
      const bool found = pace.NapForNext(toWorker);
      toWorker.Wait();
      toWorker.Reset();
      if (stop) break;
      ++steps;
      lastNapped = found;
      pace.Handed(Clock::time_point(Clock::duration(handedAt.load())), handed.load());
      toMain.Set();
    }
  });
  const auto frame = [&] {
    const Clock::time_point now = Clock::now();
    handedAt = now.time_since_epoch().count();
    ++handed;
    toMain.Reset();
    toWorker.Set();
    while (Clock::now() < now + std::chrono::microseconds(200)) {
    }
    toMain.Wait(WaitHandle::kHandBackLook);
  };
  for (int i = 0; i < kFrames; ++i) frame();
  // How many steps a nap found hangs on the machine's load: the pace's own answers are held in
  // the test below.
  EXPECT_EQ(steps, kFrames);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  frame();
  EXPECT_EQ(steps, kFrames + 1);
  EXPECT_FALSE(lastNapped) << "the worker napped through a pause of 500 periods";
  stop = true;
  toWorker.Set();
  worker.join();
}

// Steps a fifth of a millisecond apart are napped for, and a flag already set ends the nap at
// once; steps further apart than a millisecond are slept for, set flag or not.
TEST(StepPace, NapsOnlyForStepsThatComeWithinAMillisecond) {
  using namespace std::chrono_literals;
  const StepPace::Clock::time_point start = StepPace::Clock::now();
  StepPace quick, slow;
  for (int i = 0; i < 8; ++i) {
    quick.Handed(start + i * 200us, i + 1);
    slow.Handed(start + i * 5ms, i + 1);
  }
  WaitHandle set(true);
  EXPECT_TRUE(quick.NapForNext(set));
  EXPECT_FALSE(slow.NapForNext(set));
  EXPECT_FALSE(StepPace().NapForNext(set)) << "no pace is known before the first step";
}

// A worker that ran only some of the steps, the others taken back before it woke, keeps the pace
// of the hand-overs: timed from its own steps, its naps would grow with every step it missed, and
// miss more.
TEST(StepPace, KeepsThePaceOfTheHandOversThroughStepsTakenBack) {
  using namespace std::chrono_literals;
  const StepPace::Clock::time_point start = StepPace::Clock::now();
  StepPace everyOne, someTakenBack;
  const std::vector<int> run = {1, 2, 4, 7, 8, 11, 15, 16, 17, 20, 24, 25, 29, 33, 34};
  for (int step = 1; step <= run.back(); ++step) everyOne.Handed(start + step * 60us, step);
  for (const int step : run) someTakenBack.Handed(start + step * 60us, step);
  EXPECT_EQ(everyOne.Period(), 60us);
  EXPECT_EQ(someTakenBack.Period(), 60us);
  EXPECT_GT(StepPace().Period(), StepPace::kNapsWithin);
}

}  // namespace
}  // namespace skerwind
