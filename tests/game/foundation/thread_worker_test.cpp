/*
 * Runs a ThreadWorker on routines whose progress the test can see and hold back. Latches and an
 * atomic counter fix the order of events between the two threads, so no test relies on sleeping.
 */
#include "game/foundation/threads/thread_worker.h"

#include <gmock/gmock.h>

#include <latch>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "game/prelude.h"

namespace skerwind {
namespace {

/// Counts steps for ever. The first waits inside until the test lets it go.
struct Counter {
  // The latches matter in the first step alone: entered tells the test that the worker is inside,
  // and released lets it finish.
  Routine<int> Run() {
    entered.count_down();
    released.wait();
    while (true) co_yield ++steps;
  }

  std::latch entered{1};
  std::latch released{1};
  std::atomic<int> steps = 0;
};

Routine<int> FailAtTheSecondStep() {
  co_yield 1;
  Fail("no module fits");
}

TEST(ThreadWorker, AnAbortWakesASuspendedWorkerWithoutAnotherStep) {
  // Declared before the worker and so destroyed after it, since the routine uses the counter until
  // the worker has stopped.
  Counter counter;
  ThreadWorker worker(counter.Run(), "counter");
  counter.entered.wait();
  // Asked for while the first step is still held, so the worker finds the request before a second
  // step can begin.
  worker.Suspend();
  EXPECT_TRUE(worker.IsSuspended());
  counter.released.count_down();
  while (counter.steps == 0) std::this_thread::yield();
  worker.Abort(false);
  // A suspension after the abort must not keep the worker from ending, or the waiting abort below
  // would hang.
  worker.Suspend();
  worker.Abort(true);
  EXPECT_TRUE(worker.IsCompleted());
  EXPECT_FALSE(worker.Exceptioned());
  EXPECT_EQ(counter.steps, 1);
}

TEST(ThreadWorker, GoesOnWhenResumedAndStopsWhenDropped) {
  Counter counter;
  ThreadWorker worker(counter.Run(), "counter");
  worker.Suspend();
  counter.released.count_down();
  worker.Resume();
  while (counter.steps < 3) std::this_thread::yield();
  // The routine has no end of its own, so the worker's destructor has to stop it.
  EXPECT_TRUE(worker.IsRunning());
}

TEST(ThreadWorker, AFailureIsStoredAndLoggedBeforeCompletion) {
  std::vector<std::string> lines;
  const Log::Sink previous =
      Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  ThreadWorker worker;
  EXPECT_TRUE(worker.IsCompleted());
  worker.Start(FailAtTheSecondStep(), "Island 3");
  while (!worker.IsCompleted()) std::this_thread::yield();
  // The sink refers to the local lines, so the former one is put back before they go out of scope.
  Log::SetSink(previous);
  EXPECT_TRUE(worker.Exceptioned());
  EXPECT_THAT(lines, testing::ElementsAre(testing::HasSubstr("no module fits"),
                                          "Error occured in thread - 'Island 3'"));
}

}  // namespace
}  // namespace skerwind
