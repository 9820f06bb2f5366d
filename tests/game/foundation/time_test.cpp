/*
 * Tests time slicing, time scale requests, per-frame caches and the small motion helpers. The
 * slicing tests use routines that move the clock themselves and write a character per step, so a
 * string shows which steps ran together and where a slice ended. Tests with the engine fixture let
 * time pass by running frames, while the accelerator and the seeker are given their time steps
 * directly.
 */
#include "game/foundation/motion/rotator.h"
#include "game/foundation/motion/simple_linear_accelerator.h"
#include "game/foundation/motion/simple_linear_seeker.h"
#include "game/foundation/time/frame_cache.h"
#include "game/foundation/time/frame_time_stamp.h"
#include "game/foundation/time/time_manager.h"
#include "game/foundation/time/time_slicing.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using TimeTest = test::EngineTest;
using enum GenInfo::Mode;

/// Each step takes 2 ms and writes a dot; a step past the last value throws if `fails`.
template <class T>
Routine<T> Job(std::string* trace, std::vector<T> values, bool fails = false) {
  for (T value : values) {
    // Time passes before the value is yielded, so the timer sees the cost of a step when it
    // decides whether to end the slice.
    Clock::Advance(0.002);
    *trace += '.';
    co_yield value;
  }
  if (fails) Fail("the job failed");
}

Routine<> Waits(std::string* trace, char mark, int steps) {
  while (steps-- > 0) {
    Clock::Advance(0.002);
    *trace += mark;
    // Each mark is followed by a wait of one second, which the caller may honour, drop or pass on.
    co_yield Seconds{1};
  }
}

/// Writes a bar after each slice, with a second of idling that must not count.
template <class T>
void RunSlices(std::string& trace, Routine<T> timer) {
  // Step returns false once the routine has ended, so a last slice that runs out of steps gets no
  // bar.
  while (timer.Step()) {
    trace += '|';
    Clock::Advance(1);
  }
}

TEST_F(TimeTest, ASliceEndsWhereTheBudgetAndTheRecordsAllow) {
  // With 3 ms, two steps of 2 ms pass the budget, which gives pairs. With no budget an
  // interruptable step ends the slice at once, but the nonInterupptable and broken ones run on
  // into the next. With 99 ms nothing but forceInterrupt ends a slice early.
  const struct {
    float budget;
    std::vector<GenInfo::Mode> modes;
    const char* slices;
  } cases[] = {{3, std::vector(5, interruptable), "..|..|."},
               {0, {interruptable, nonInterupptable, broken, interruptable}, ".|...|"},
               {99, {interruptable, forceInterrupt, interruptable}, "..|."}};
  for (const auto& c : cases) {
    std::vector<GenInfo> records;
    for (const GenInfo::Mode mode : c.modes) records.push_back({"Step", mode});
    std::string trace;
    RunSlices(trace, CoroutineUtils::GenerateTimer(c.budget, Job(&trace, records)));
    EXPECT_EQ(trace, c.slices);
  }

  std::string trace;
  RunSlices(trace,
            CoroutineUtils::GenerateTimer(3, Job<bool>(&trace, {true, false, false, false})));
  // In a routine of bools, true ends the slice at once, here after 2 of 3 ms. The false values
  // leave it to the budget.
  EXPECT_EQ(trace, ".|..|.");
}

Routine<GenInfo> Endless(int* steps) {
  for (;;) {
    ++*steps;
    co_yield GenInfo{"Step", interruptable};
  }
}

// Only the clock's reads fill the slice, 20 µs each: a budget of 2 ms is spent on the hundredth.
// However long a loading ran the clock before, the slices end at the same step, or a level's
// time-sliced work falls otherwise on its frames and the run turns out otherwise.
TEST_F(TimeTest, ASliceOnTheVirtualClockEndsAtTheSameStepHoweverFarTheClockHasRun) {
  std::set<int> sliceLengths;
  // Sums of small steps round differently on a large clock value than on a small one, so the
  // starting points range from zero to beyond a thousand seconds.
  for (const double before : {0.0, 0.7, 22.031094399, 48.6667, 59.6, 1000.1}) {
    SCOPED_TRACE(before);
    Clock::UseVirtual();
    Clock::Advance(before);
    int steps = 0;
    Routine<> timer = CoroutineUtils::GenerateTimer(2, Endless(&steps));
    for (int slice = 0; slice < 20; ++slice) timer.Step();
    sliceLengths.insert(steps);
  }
  // The set holds a single length if all the runs agree: 20 slices of 100 steps.
  EXPECT_THAT(sliceLengths, ElementsAre(20 * 100));
}

TEST_F(TimeTest, AListOfRoutinesSharesOneBudgetAndPassesOnTheLastWait) {
  std::string trace;
  const Ref<Transform> runner = SceneObject::Create()->transform;
  // Two steps spend the 3 ms, and just the wait yielded last is kept. So "aa" runs at once, "ab" a
  // second later, and the last b would follow after another second.
  StartCoroutineTimed(runner, 3, Routines(Waits(&trace, 'a', 3), Waits(&trace, 'b', 2)));
  RunFor(0.5f);
  EXPECT_EQ(trace, "aa");
  RunFor(1);
  EXPECT_EQ(trace, "aaab");

  runner->StopAllRoutines();
  trace.clear();
  StartCoroutines(runner, Routines(Waits(&trace, 'c', 1), Waits(&trace, 'd', 1)));
  StartCoroutineInstant(Routines(Waits(&trace, 'e', 2)));
  RunFor(1.5f);
  // StartCoroutines waits between c and d, while StartCoroutineInstant runs both e steps at once
  // and drops their waits.
  EXPECT_EQ(trace, "ceed");
}

TEST_F(TimeTest, TheExceptionHandlerLogsBothFailuresAndEnds) {
  std::string trace;
  auto guarded = CoroutineUtils::ExceptionHandler(Job<int>(&trace, {4, 5}, true),
                                                  [] { Fail("the handler failed"); });
  std::vector<int> values;
  while (guarded.Step()) values.push_back(guarded.Current());
  // The values before the failure still come through, and neither exception leaves the guarded
  // routine.
  EXPECT_THAT(values, ElementsAre(4, 5));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("job failed"), HasSubstr("handler failed")));
  CoroutineUtils::ExceptionHandler(Job<int>(&trace, {4}), [] { ADD_FAILURE(); }).Finish();
}

TEST_F(TimeTest, TheSlowestRequestSetsTheTimeScale) {
  // Requests are told apart by address, so the two equal values are still two requesters.
  const int pause = 0, selection = 0;
  std::vector<float> changes;
  TimeManager::onTimeScaleChanged.Add([&](float scale) { changes.push_back(scale); });
  Make<TimeManager>();

  TimeManager::RequestTimeScale(&selection, 2);
  TimeManager::RequestTimeScale(&selection, 0.1f);
  // NaN causes no change, as the list of changes below shows.
  TimeManager::RequestTimeScale(&pause, kNaN);
  TimeManager::RequestTimeScale(&pause, 0);
  // Listeners hear of a change at the request, but the engine's scale follows with the next frame.
  EXPECT_EQ(Time::Scale(), 1);
  RunFrames();
  EXPECT_EQ(Time::Scale(), 0);

  TimeManager::RemoveTimeScale(&pause);
  EXPECT_FALSE(TimeManager::HasTimeScaleRequest(&pause));
  EXPECT_TRUE(TimeManager::HasTimeScaleRequest(&selection));
  TimeManager::RemoveTimeScale(&selection);
  // The request for 2 is missing, because it does not slow the normal scale of 1. A second request
  // by the same owner replaces its first.
  EXPECT_THAT(changes, ElementsAre(0.1f, 0, 0.1f, 1));
}

TEST_F(TimeTest, CachesAndStampsFollowTheFrame) {
  int calls = 0;
  const FrameCache<int> cache([&] { return ++calls; });
  RunFrames(1, 0.25f);
  const FrameTimeStamp stamp = FrameTimeStamp::Now();
  // Two reads in one frame share one call, so the sum is 1 + 1 rather than 1 + 2.
  EXPECT_EQ(cache.Value() + cache.Value(), 2);
  RunFrames(2);
  EXPECT_EQ(cache.Value(), 2);
  EXPECT_EQ(stamp.FramesSince(), 2);
  EXPECT_EQ(stamp.ToString(), "00001 0.25s ( 0.25s)");
  // The count stops at the largest int instead of overflowing.
  EXPECT_EQ(FrameTimeStamp::NegativeInfinity().FramesSince(), kMaxInt);
}

TEST_F(TimeTest, ARotatorReportsItsFirstRevolutionOnly) {
  const Ref<Rotator> rotator = Make<Rotator>();
  rotator->turns = 4;
  int revolutions = 0;
  rotator->onRevolution.Add([&] { ++revolutions; });
  RunFrames(9);
  EXPECT_EQ(revolutions, 1);
  EXPECT_NEAR(rotator->transform->LocalEuler().y, 90, 1e-2);
}

TEST(SimpleLinearAccelerator, BrakesHarderThanItSpeedsUp) {
  SimpleLinearAccelerator motor;
  const struct {
    float input, velocity;
  } steps[] = {{1, 180}, {1, 360}, {1, 540}, {1, 540}, {-1, 180}, {-1, -180}, {-1, -360}};
  // Speeding up adds 720 * 0.25 = 180 a step, up to 540. Against the motion the rate doubles, so
  // 540 falls by 360 to 180, and the next step runs through zero to -180 at that same rate.
  for (const auto& step : steps) {
    motor.input = step.input;
    EXPECT_EQ(motor.Update(0.25f), step.velocity * 0.25f);
  }
  motor.input = 0.001f;
  motor.Update(0.25f);
  EXPECT_FALSE(motor.Update(0.25f));
  EXPECT_EQ(motor.input, 0);
}

TEST(SimpleLinearSeeker, TurnsTheShortWayAndStopsNearTheTarget) {
  SimpleLinearSeeker seeker{
      .mode = SimpleLinearSeeker::EMode::angle, .target = 10, .position = 350};
  // From 350 the short way to 10 leads upwards to 370, which agrees with direction 1, so the
  // seeker goes on.
  seeker.EndIfOpposed(1);
  for (int step = 0; step < 200; ++step) seeker.Update(0.01f);
  EXPECT_NEAR(seeker.position, 370, 0.5);
  EXPECT_EQ(seeker.target, seeker.position);

  seeker.target = 90;
  // From about 370 the way to 90 leads up to 450, against direction -1, so the movement ends.
  seeker.EndIfOpposed(-1);
  EXPECT_FALSE(seeker.Update(0.01f));
}

}  // namespace
}  // namespace skerwind
