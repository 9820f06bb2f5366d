/*
 * Drives a thread handler through failing parts, requests that arrive while a part runs, and
 * pausing. Gated parts meet the test at two semaphores: they release begun once they are running
 * and then block on gate, so the test decides what happens in the middle of a part. The trace of
 * letters shows which parts ran and in what order.
 */
#include "game/platform/storage/thread_handler.h"

#include <semaphore>

#include "platform_test.h"

namespace skerwind {
namespace {

using namespace testing;

class ThreadHandlerTest : public PlatformTest {
 protected:
  void SetUp() override {
    StartPlatform();
    handler.OnCompletion.Add([this] { ++completions; });
  }

  /// A part that notes its letter, says that it has begun, and waits to be let go.
  void AddGatedPart(char letter) {
    handler.AddPart([this, letter] {
      trace += letter;
      begun.release();
      gate.acquire();
    });
  }

  void AwaitEnd() {
    while (handler.Running()) std::this_thread::yield();
    handler.Abort(true);
    RunFrames();
  }

  std::string trace;
  int completions = 0;
  std::counting_semaphore<> begun{0};
  std::counting_semaphore<> gate{0};
  ThreadHandler handler{"Test"};
};

TEST_F(ThreadHandlerTest, RunsEachPartOnceEvenAfterOneFails) {
  handler.SetRunThreadOnce(true);
  handler.AddPart([] { Fail("broken"); });
  handler.AddPart([this] { trace += 'b'; });
  // An int carries no message, so the log names the part by its number, counted from zero: the
  // third part is call 2.
  handler.AddPart([] { throw 7; });
  handler.Start();
  AwaitEnd();
  EXPECT_EQ(std::tie(trace, completions), std::tuple("b", 1));
  EXPECT_THAT(TakeErrors(), ElementsAre(ContainsRegex("Test. . Failed Update.*broken"),
                                        HasSubstr("Failed Update | Call: 2 | Source: unknown")));
}

TEST_F(ThreadHandlerTest, HeedsWhatIsAskedDuringAPart) {
  // Start during a part runs the list again from its first part, Abort ends it without a
  // completion, a Start after Abort revokes it, and Complete ends a list that would otherwise
  // rotate.
  const struct {
    void (*ask)(ThreadHandler&);
    bool once;
    std::string trace;
    int completions;
  } cases[] = {
      {[](ThreadHandler& h) { h.Start(); }, true, "aab", 1},
      {[](ThreadHandler& h) { h.Abort(false); }, true, "a", 0},
      {[](ThreadHandler& h) { h.Abort(false), h.Start(); }, true, "ab", 1},
      {[](ThreadHandler& h) { h.Complete(); }, false, "a", 1},
  };
  AddGatedPart('a');
  handler.AddPart([this] { trace += 'b'; });
  for (const auto& c : cases) {
    handler.SetRunThreadOnce(c.once);
    handler.Start();
    begun.acquire();
    c.ask(handler);
    // One permit for each expected run of the gated part: "aab" needs two, or its second run would
    // block for ever. That run also leaves a begun permit over, which is drained below so that the
    // next case waits for its own part.
    gate.release(std::ranges::count(c.trace, 'a'));
    AwaitEnd();
    while (begun.try_acquire()) continue;
    EXPECT_EQ(std::exchange(trace, ""), c.trace);
    EXPECT_EQ(std::exchange(completions, 0), c.completions) << c.trace;
  }
}

TEST_F(ThreadHandlerTest, RotatesItsPartsUntilPaused) {
  AddGatedPart('a');
  AddGatedPart('b');
  handler.Start();
  // Two permits let a and b through, and the third run, a again, stays at the gate. The handler
  // therefore cannot have paused yet when Pause(false) returns; Pause(true) waits for it once the
  // gate has opened.
  gate.release(2);
  for (int i = 0; i < 3; ++i) begun.acquire();
  handler.Pause(false);
  EXPECT_FALSE(handler.ThreadPaused());
  gate.release();
  handler.Pause(true);
  EXPECT_TRUE(handler.ThreadPaused() && handler.Running());
  EXPECT_EQ(trace, "aba");
}

}  // namespace
}  // namespace skerwind
