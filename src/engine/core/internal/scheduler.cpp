#include "engine/core/internal/scheduler.h"

#include <algorithm>

#include "engine/core/internal/frame_clock.h"
#include "engine/core/internal/frame_hooks.h"

namespace engine {

struct StartedRoutine {
  void Stop() {
    stopped = true;
    if (!stepping) std::exchange(stack, {});
  }

  Ref<Component> owner;
  std::vector<Routine<>> stack;  ///< The last is the one that runs; the others wait for it.
  Wait::Kind waitsFor = Wait::Kind::NextFrame;
  double wakeTime = 0;
  int yieldFrame = 0;
  bool stepping = false;
  bool stopped = false;
};

namespace {

/// Thirty steps of a thirtieth must reach one second, although floats fall just short.
constexpr double kTimeSlack = 1e-6;

struct DelayedCall {
  bool Matches(const Component& component, const Action<>& wanted) const {
    return action && owner == &component && (!wanted || action == wanted);
  }

  Ref<Component> owner;
  Action<> action;  ///< Empty once it is cancelled or spent.
  double dueTime = 0;
  float interval = 0;
};

struct Agenda {
  std::vector<std::shared_ptr<StartedRoutine>> routines;
  std::vector<DelayedCall> calls;
};

Agenda& TheAgenda() {
  static Agenda* agenda = new Agenda;
  return *agenda;
}

void StepUntilItWaits(StartedRoutine& started) {
  const FrameClock& clock = FrameClock::Get();
  while (!started.stack.empty() && !started.stopped) {
    if (!started.stack.back().Step()) {
      started.stack.pop_back();
      continue;
    }
    Wait& wait = started.stack.back().Current();
    if (wait.kind == Wait::Kind::Routine) {
      Routine<> nested = std::move(wait.nested);
      started.stack.push_back(std::move(nested));
      continue;
    }
    started.waitsFor = wait.kind;
    started.yieldFrame = clock.frame;
    started.wakeTime =
        wait.seconds + (wait.kind == Wait::Kind::RealSeconds ? clock.unscaledNow : clock.Now());
    return;
  }
  started.stopped = true;
}

void Resume(StartedRoutine& started) {
  Component& owner = *started.owner;
  started.stepping = true;
  try {
    StepUntilItWaits(started);
  } catch (const std::exception& exception) {
    ReportFailure(owner, exception);
    started.stopped = true;
  }
  started.stepping = false;
  if (started.stopped) started.Stop();
}

bool IsDue(const StartedRoutine& started, Scheduler::Moment moment) {
  using Moment = Scheduler::Moment;
  if (started.waitsFor == Wait::Kind::NextFixedStep) return moment == Moment::AfterFixedStep;
  if (started.waitsFor == Wait::Kind::EndOfFrame) return moment == Moment::EndOfFrame;

  const FrameClock& clock = FrameClock::Get();
  if (moment != Moment::AfterUpdates || started.yieldFrame == clock.frame) return false;
  const double now = started.waitsFor == Wait::Kind::RealSeconds ? clock.unscaledNow : clock.now;
  return started.waitsFor == Wait::Kind::NextFrame || now + kTimeSlack >= started.wakeTime;
}

}  // namespace

bool RoutineHandle::IsRunning() const {
  const std::shared_ptr<StartedRoutine> routine = started.lock();
  return routine && !routine->stopped;
}

void RoutineHandle::Stop() const {
  if (const std::shared_ptr<StartedRoutine> routine = started.lock()) routine->Stop();
}

RoutineHandle Scheduler::Start(Component& owner, Routine<> routine) {
  if (!owner.sceneObject->IsActiveInHierarchy()) {
    Log::Error("{} cannot start a routine, because '{}' is inactive", owner.GetClass().name,
               owner.sceneObject->Path());
    return {};
  }
  const auto started = std::make_shared<StartedRoutine>();
  started->owner = owner;
  started->stack.push_back(std::move(routine));
  owner.bookkeeping.hasRoutines = true;
  TheAgenda().routines.push_back(started);
  Resume(*started);
  return RoutineHandle(started);
}

void Scheduler::StopAll(Component& owner) {
  if (!std::exchange(owner.bookkeeping.hasRoutines, false)) return;
  const auto& routines = TheAgenda().routines;
  for (size_t i = 0, count = routines.size(); i < count; ++i) {
    if (routines[i]->owner.Id() == owner.Id()) routines[i]->Stop();
  }
}

void Scheduler::ResumeRoutines(Moment moment) {
  auto& routines = TheAgenda().routines;
  for (size_t i = 0, count = routines.size(); i < count; ++i) {
    StartedRoutine& started = *routines[i];
    if (!started.owner) started.Stop();
    if (!started.stopped && IsDue(started, moment)) Resume(started);
  }
  std::erase_if(routines, [](const auto& started) { return started->stopped; });
}

void Scheduler::Schedule(Component& owner, Action<> action, float delay, float interval) {
  TheAgenda().calls.push_back(
      {owner, std::move(action), FrameClock::Get().Now() + delay, interval});
}

void Scheduler::Unschedule(const Component& owner, const Action<>& action) {
  for (DelayedCall& call : TheAgenda().calls) {
    if (call.Matches(owner, action)) call.action = {};
  }
}

bool Scheduler::IsScheduled(const Component& owner, const Action<>& action) {
  return std::ranges::any_of(TheAgenda().calls,
                             [&](const DelayedCall& call) { return call.Matches(owner, action); });
}

void Scheduler::FireDueCalls() {
  std::vector<DelayedCall>& calls = TheAgenda().calls;
  const double now = FrameClock::Get().now;
  std::vector<size_t> due;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].dueTime <= now + kTimeSlack) due.push_back(i);
  }
  std::ranges::stable_sort(due, {}, [&](size_t i) { return calls[i].dueTime; });

  for (const size_t i : due) {
    const DelayedCall call = calls[i];
    if (call.interval > 0) {
      calls[i].dueTime = std::max(call.dueTime + call.interval, now);
    } else {
      calls[i].action = {};
    }
    if (call.owner) CallGuarded(*call.owner, call.action);
  }
  std::erase_if(calls, [](const DelayedCall& call) { return !call.action || !call.owner; });
}

void Scheduler::Clear() { std::exchange(TheAgenda(), {}); }

}  // namespace engine
