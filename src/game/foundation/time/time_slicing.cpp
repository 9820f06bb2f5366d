/*
 * Spreads long jobs over frames. Each timer is a coroutine that steps the job it owns until the
 * slice's time is spent, yields, and starts a new slice when it is resumed. The functions that
 * take a component hand such a coroutine to it, while `StartCoroutineInstant` needs neither
 * component nor clock.
 */
#include "game/foundation/time/time_slicing.h"

#include "engine/core/time.h"

namespace skerwind {
namespace {

/// One frame's share of a job.
class Slice {
 public:
  // Whole ticks, 10000 to the millisecond, so 2.5 becomes 25000. A budget of 0 is spent at once,
  // which makes each slice a single step.
  explicit Slice(float milliseconds) : budget(TruncateToInt(milliseconds * kTicksPerMillisecond)) {}

  bool IsSpent() const { return stopwatch.Milliseconds() * kTicksPerMillisecond >= budget; }
  void Restart() { stopwatch.Restart(); }

 private:
  static constexpr float kTicksPerMillisecond = 10000;

  int budget;
  Stopwatch stopwatch;
};

// The list is taken by value so that it lives in the coroutine's frame for as long as the routines
// in it run.
Routine<> InTurn(std::vector<Routine<>> routines) {
  for (Routine<>& routine : routines) co_yield std::move(routine);
}

}  // namespace

namespace CoroutineUtils {

Routine<> GenerateTimer(float milliseconds, Routine<GenInfo> routine) {
  Slice slice(milliseconds);
  while (routine.Step()) {
    const GenInfo& info = routine.Current();
    // A forced interrupt ends the slice even with time left. A record that is not interruptable
    // lets the slice overrun until a later one allows the end.
    if (info.IsForceInterrupt() || (info.IsInterruptable() && slice.IsSpent())) {
      co_yield NextFrame{};
      // Restarted only after the coroutine is resumed, so the time between two slices is not
      // charged to the job.
      slice.Restart();
    }
  }
}

Routine<bool> GenerateTimer(float milliseconds, Routine<bool> routine) {
  Slice slice(milliseconds);
  while (routine.Step()) {
    if (routine.Current() || slice.IsSpent()) {
      // True means that the step asked for the break, false that the time ran out.
      co_yield routine.Current();
      slice.Restart();
    }
  }
}

Routine<> GenerateTimer(float milliseconds, std::vector<Routine<>> routines) {
  // One slice serves the whole list: a routine that ends early leaves the rest of its time to the
  // next.
  Slice slice(milliseconds);
  for (Routine<>& routine : routines) {
    while (routine.Step()) {
      if (!slice.IsSpent()) continue;
      co_yield std::move(routine.Current());
      slice.Restart();
    }
  }
}

}  // namespace CoroutineUtils

inline namespace SceneObjectExtensions {

RoutineHandle StartCoroutineTimed(Ref<Component> component, float milliseconds,
                                  std::vector<Routine<>> routines) {
  return component->StartRoutine(CoroutineUtils::GenerateTimer(milliseconds, std::move(routines)));
}

RoutineHandle StartCoroutineTimed(Ref<Component> component, float milliseconds, Routine<> routine) {
  return StartCoroutineTimed(component, milliseconds, Routines(std::move(routine)));
}

RoutineHandle StartCoroutineTimed(Ref<Component> component, float milliseconds,
                                  Routine<bool> routine) {
  return component->StartRoutine(CoroutineUtils::GenerateTimer(milliseconds, std::move(routine)));
}

RoutineHandle StartCoroutines(Ref<Component> component, std::vector<Routine<>> routines) {
  return component->StartRoutine(InTurn(std::move(routines)));
}

void StartCoroutineInstant(std::vector<Routine<>> routines) {
  for (Routine<>& routine : routines) routine.Finish();
}

}  // namespace SceneObjectExtensions
}  // namespace skerwind
