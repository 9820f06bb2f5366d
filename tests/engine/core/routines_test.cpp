/*
 * Checks routines, delayed calls and events, mostly through a Keeper that notes the frame number
 * whenever it gets to run. A routine can be stepped by hand, which passes over the waits it
 * yields, or handed to StartRoutine, which honours them as frames go by. The event tests change or
 * destroy handlers, owners and the event itself during or between raises, and compare what was
 * heard.
 */
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

Routine<int> Count(int from, int to) {
  for (int i = from; i < to; ++i) co_yield i;
}

Routine<int> Throwing() {
  co_yield 7;
  Fail("sunk");
}

// Awaiting a routine passes its values on as this one's own: 0 and 1, nothing from the empty
// range, 7 before the failure, then 9.
Routine<int> Nesting() {
  co_await Count(0, 2);
  co_await Count(0, 0);
  bool caught = false;
  try {
    co_await Throwing();
  } catch (const std::runtime_error&) {
    caught = true;
  }
  // The yield stands after the handler, with a flag to reach it, because C++ does not allow a
  // coroutine to suspend inside a catch block.
  if (caught) co_yield 9;
}

class Keeper : public Component {
 public:
  Routine<> Waits() {
    Note();
    co_yield NextFrame{};
    Note();
    co_yield Seconds{0.1f};
    Note();
    co_yield Nested();
    Note();
  }
  Routine<> Nested() {
    Note();
    co_yield RealSeconds{0.2f};
  }
  Routine<> Forever() {
    for (;; Note()) co_yield NextFrame{};
  }
  // After stopping itself the routine still runs on to its next yield, so its parameter must stay
  // alive until then. The last assignment must not be reached.
  Routine<> StopsItself(std::string farewell) {
    co_yield NextFrame{};
    StopAllRoutines();
    StartRoutine(Nested());
    said = farewell;
    co_yield NextFrame{};
    said = "went on";
  }
  void Note() { frames.push_back(Time::Frame()); }
  void FixedUpdate() override { fixedTime += Time::Delta(); }

  std::vector<int> frames;
  std::string said;
  float fixedTime = 0;
};

using Routines = test::EngineTest;

TEST_F(Routines, NestedOnesHandOnValuesAndFailures) {
  Routine<int> routine = Nesting();
  std::vector<int> values;
  while (routine.Step()) values.push_back(routine.Current());
  EXPECT_THAT(values, ElementsAre(0, 1, 7, 9));
  EXPECT_FALSE(routine.Step());
  EXPECT_EQ(routine.Current(), 9);

  routine = Throwing();
  EXPECT_THROW(routine.Finish(), std::runtime_error);
  EXPECT_FALSE(routine.Step());
}

TEST_F(Routines, OnlyTheRunnerHeedsWhatIsYielded) {
  const auto keeper = Make<Keeper>();
  // By hand the waits are passed over and the yielded Nested is not run, which leaves four notes,
  // all in frame 0.
  keeper->Waits().Finish();
  EXPECT_THAT(std::exchange(keeper->frames, {}), ElementsAre(0, 0, 0, 0));

  Time::SetScale(0.5f);
  const RoutineHandle handle = keeper->StartRoutine(keeper->Waits());
  RunFrames(20);
  // At half scale Seconds{0.1f} lasts as long as the unscaled RealSeconds{0.2f}, six frames each:
  // 1 to 7 and 7 to 13. Frame 7 appears twice because Nested starts in the frame that Waits
  // resumes.
  EXPECT_THAT(keeper->frames, ElementsAre(0, 1, 7, 7, 13));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_NEAR(keeper->fixedTime, 0.32f, 1e-4f);
}

TEST_F(Routines, EndWithTheirObjectButNotWithTheEnabledFlagOrTheTimeScale) {
  const auto keeper = Make<Keeper>();
  keeper->StartRoutine(keeper->Forever());
  keeper->SetEnabled(false);
  Time::SetScale(0);
  RunFrames(2);
  keeper->sceneObject->SetActive(false);
  keeper->StartRoutine(keeper->Forever());
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("inactive")));
  keeper->sceneObject->SetActive(true);
  RunFrames(2);
  EXPECT_THAT(keeper->frames, ElementsAre(1, 2));

  Routine<> byHand = keeper->Forever();
  EXPECT_TRUE(byHand.Step());
  Destroy(keeper);
  RunFrames();
  // Even a routine stepped by hand ends with its component, so its body does not go on with an
  // object that is gone.
  EXPECT_FALSE(byHand.Step());
}

TEST_F(Routines, OneMayStopItselfAndStartAnother) {
  const auto keeper = Make<Keeper>();
  keeper->StartRoutine(keeper->StopsItself("a text too long to be stored in place"));
  keeper->StartRoutine(keeper->Forever());
  RunFrames(3);
  EXPECT_EQ(keeper->said, "a text too long to be stored in place");
  // The first routine resumes in frame 1 and stops the second before that one can note anything,
  // so the single note is from Nested.
  EXPECT_THAT(keeper->frames, ElementsAre(1));
}

TEST_F(Routines, SwitchingOneObjectOffEndsOnlyItsOwn) {
  const auto left = Make<Keeper>();
  const auto right = Make<Keeper>();
  const RoutineHandle first = left->StartRoutine(left->Forever());
  right->StartRoutine(right->Forever());
  left->StartRoutine(left->Forever());
  RunFrames();
  left->sceneObject->SetActive(false);
  EXPECT_FALSE(first.IsRunning());
  left->sceneObject->SetActive(true);
  const RoutineHandle again = left->StartRoutine(left->Forever());
  RunFrames(2);
  EXPECT_TRUE(again.IsRunning());
  EXPECT_THAT(left->frames, ElementsAre(1, 1, 2, 3));
  EXPECT_THAT(right->frames, ElementsAre(1, 2, 3));
}

TEST_F(Routines, DelayedCallsRepeatOnInactiveObjectsUntilCancelled) {
  const auto keeper = Make<Keeper>();
  keeper->sceneObject->SetActive(false);
  keeper->CallRepeating(0.1f, 0.2f, &Keeper::Note);
  keeper->CallAfter(0.4f, [=] { keeper->CancelCalls(&Keeper::Note); });
  EXPECT_TRUE(keeper->IsCallPending(&Keeper::Note));
  RunFor(1);
  // The calls fall due at 0.1 and 0.3 seconds, frames 3 and 9; the one due at 0.5 is cancelled at
  // 0.4.
  EXPECT_THAT(keeper->frames, ElementsAre(3, 9));
  EXPECT_FALSE(keeper->IsCallPending());
}

using Events = test::EngineTest;

TEST_F(Events, RaiseOverASnapshotAndRemoveByOwnerAndMethod) {
  const auto keeper = Make<Keeper>();
  const auto gone = Make<Keeper>();
  auto record = std::make_shared<int>();
  Event<int> event;
  std::vector<int> heard;
  event.Add([&] { event.Remove(keeper, &Keeper::Note); });
  event.Add(keeper.Get(), &Keeper::Note);
  event.Add(keeper, &Keeper::Note);
  event.Add(gone, [&] { heard.push_back(-1); });
  event.Add(record, [&] { heard.push_back(-2); });
  const auto lambda = event.Add([&](int value) { heard.push_back(value); });
  DestroyNow(gone);
  record.reset();

  event(1);
  event(2);
  event.Remove(lambda);
  event(3);
  // One Remove takes out one of the two equal handlers, and a raise still calls what it began
  // with: two notes in the first round, one in the second, none in the third.
  EXPECT_EQ(keeper->frames.size(), 2 + 1);
  EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST_F(Events, ACallbackSurvivesBeingReplacedWhileItRuns) {
  Delegate<std::string()> callback;
  callback = [&callback, text = std::string(100, 'x')] {
    callback = nullptr;
    return text;
  };
  EXPECT_EQ(callback(), std::string(100, 'x'));
  EXPECT_FALSE(callback);

  // A small one, kept in the delegate's own bytes, reads its captures after the bytes are gone.
  Delegate<int()> small;
  small = [&small, value = 7] {
    small = [] { return 0; };
    return value;
  };
  EXPECT_EQ(small(), 7);
  EXPECT_EQ(small(), 0);

  // One that counts its own calls keeps its count from call to call, and so do its copies.
  Delegate<int()> counter = [calls = 0]() mutable { return ++calls; };
  const Delegate<int()> copy = counter;
  EXPECT_EQ(counter(), 1);
  // The copy shares the count with the original, so its first call gives 2.
  EXPECT_EQ(copy(), 2);
}

/// A handler that a delegate cannot copy as plain bytes, and so keeps in an allocation.
template <class Function>
struct OnTheHeap {
  Function function;
  std::string pad;
  void operator()(char round) const { function(round); }
};

/// A few handlers that change their event while it is raised, kept in their delegates' own bytes
/// or, with `kHeavy`, each in an allocation of its own: either way they must hear the same.
template <bool kHeavy>
std::string RaiseAFewThatChangeTheirEvent(const Ref<Keeper>& keeper) {
  // Lives outside the event, so handlers that hold only a pointer to it can still write after the
  // event is deleted.
  struct Scene {
    std::string heard;
    Event<char>* event = nullptr;
    Action<char> last;
  } scene;
  const auto kept = [](auto function) {
    if constexpr (kHeavy) {
      return OnTheHeap<decltype(function)>{function, {}};
    } else {
      return function;
    }
  };
  // Made with new because one of its own handlers deletes it in the last round.
  auto* event = new Event<char>;
  scene.event = event;
  event->Add(kept([at = &scene, kept](char round) {
    at->heard += 'a';
    // The last one is still heard in this round, and the one added only from the next.
    if (round == '1') {
      at->event->Remove(at->last);
      at->event->Add(kept([at](char) { at->heard += 'd'; }));
    }
  }));
  // Owned by the keeper, so it falls silent in round 3, once the keeper is destroyed: that round
  // gives "ad" where round 2 gave "a2d".
  event->Add(keeper, kept([at = &scene](char round) { at->heard += round; }));
  scene.last = event->Add(kept([at = &scene](char) { at->heard += 'c'; }));
  (*event)('1');
  scene.heard += '|';
  (*event)('2');
  scene.heard += '|';
  DestroyNow(keeper);
  (*event)('3');
  scene.heard += '|';

  // One that deletes the event: the others raised with it are still called.
  event->Clear();
  event->Add(kept([at = &scene](char) {
    at->heard += 'x';
    delete at->event;
  }));
  event->Add(kept([at = &scene](char) { at->heard += 'y'; }));
  (*event)('4');
  return scene.heard;
}

TEST_F(Events, HandlersThatChangeTheirEventWhileRaisedHearTheSameKeptEitherWay) {
  EXPECT_EQ(RaiseAFewThatChangeTheirEvent<false>(Make<Keeper>()), "a1c|a2d|ad|xy");
  EXPECT_EQ(RaiseAFewThatChangeTheirEvent<true>(Make<Keeper>()), "a1c|a2d|ad|xy");
}

TEST_F(Events, CopiesOfALambdaAreEqualAndOtherLambdasAreNot) {
  const auto keeper = Make<Keeper>();
  int calls = 0;
  const Action<> first(keeper, [&] { ++calls; });
  const Action<> second(keeper, [&] { ++calls; });
  const Action<> copy = first;
  EXPECT_EQ(copy, first);
  EXPECT_NE(first, second);
  EXPECT_EQ(Action<>(keeper, &Keeper::Note), Action<>(keeper.Get(), &Keeper::Note));
  EXPECT_EQ(Action<>(), Action<>(nullptr));
  EXPECT_NE(first, Action<>());

  Event<> event;
  event.Add(first);
  event.Add(second);
  event.Add(first);
  // Removes one of the two entries equal to first, so the raise calls two handlers, not one or
  // three.
  event.Remove(copy);
  event();
  EXPECT_EQ(calls, 2);
  event.RemoveAllOf(keeper);
  event();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(event.IsEmpty());
}

}  // namespace
}  // namespace engine
