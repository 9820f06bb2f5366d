#include "engine/core/internal/scheduler.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/internal/frame_clock.h"
#include "engine/core/internal/frame_hooks.h"

namespace engine {

struct StartedRoutine {
  void Stop();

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

/// A started routine with a copy of what it waits for, so that a pass of the runner need not visit
/// the routines that are not due.
struct Entry {
  void Note(const StartedRoutine& routine) {
    waitsFor = routine.waitsFor;
    wakeTime = routine.wakeTime;
    yieldFrame = routine.yieldFrame;
  }

  std::shared_ptr<StartedRoutine> started;
  Wait::Kind waitsFor = Wait::Kind::NextFrame;
  int yieldFrame = 0;
  double wakeTime = 0;
};

uint64_t KeyOf(ObjectId owner) { return uint64_t{owner.slot} << 32 | owner.generation; }

struct Agenda {
  std::vector<Entry> routines;
  /// The routines of each owner, so that switching off one object does not search them all.
  std::unordered_map<uint64_t, std::vector<StartedRoutine*>> byOwner;
  /// Some routine may have stopped since the list was last swept.
  bool anyStopped = false;
  std::vector<DelayedCall> calls;
};

Agenda& TheAgenda() {
  static Agenda* agenda = new Agenda;
  return *agenda;
}

void Forget(Agenda& agenda, const StartedRoutine& started) {
  const auto owned = agenda.byOwner.find(KeyOf(started.owner.Id()));
  if (owned == agenda.byOwner.end()) return;
  std::erase(owned->second, &started);
  if (owned->second.empty()) agenda.byOwner.erase(owned);
}

void SweepStopped(Agenda& agenda) {
  std::erase_if(agenda.routines, [&](const Entry& entry) {
    if (!entry.started->stopped) return false;
    Forget(agenda, *entry.started);
    return true;
  });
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

bool IsDue(const Entry& entry, Scheduler::Moment moment) {
  using Moment = Scheduler::Moment;
  if (entry.waitsFor == Wait::Kind::NextFixedStep) return moment == Moment::AfterFixedStep;
  if (entry.waitsFor == Wait::Kind::EndOfFrame) return moment == Moment::EndOfFrame;

  const FrameClock& clock = FrameClock::Get();
  if (moment != Moment::AfterUpdates || entry.yieldFrame == clock.frame) return false;
  const double now = entry.waitsFor == Wait::Kind::RealSeconds ? clock.unscaledNow : clock.now;
  return entry.waitsFor == Wait::Kind::NextFrame || now + kTimeSlack >= entry.wakeTime;
}

}  // namespace

void StartedRoutine::Stop() {
  stopped = true;
  TheAgenda().anyStopped = true;
  if (!stepping) std::exchange(stack, {});
}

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
  Agenda& agenda = TheAgenda();
  agenda.byOwner[KeyOf(owner.Id())].push_back(started.get());
  const size_t place = agenda.routines.size();
  agenda.routines.push_back({started});
  Resume(*started);
  // The first step may have started others, which moved the list.
  agenda.routines[place].Note(*started);
  return RoutineHandle(started);
}

void Scheduler::StopAll(Component& owner) {
  if (!std::exchange(owner.bookkeeping.hasRoutines, false)) return;
  Agenda& agenda = TheAgenda();
  const auto owned = agenda.byOwner.find(KeyOf(owner.Id()));
  if (owned == agenda.byOwner.end()) return;
  // Dropping a routine runs the destructors of its locals, which may start others.
  const std::vector<StartedRoutine*> stopping = std::move(owned->second);
  agenda.byOwner.erase(owned);
  for (StartedRoutine* started : stopping) started->Stop();
}

void Scheduler::ResumeRoutines(Moment moment) {
  Agenda& agenda = TheAgenda();
  for (size_t i = 0, count = agenda.routines.size(); i < count; ++i) {
    if (!IsDue(agenda.routines[i], moment)) continue;
    StartedRoutine& started = *agenda.routines[i].started;
    if (started.stopped) continue;
    if (!started.owner) {
      started.Stop();
      continue;
    }
    Resume(started);
    agenda.routines[i].Note(started);
  }
  if (std::exchange(agenda.anyStopped, false)) SweepStopped(agenda);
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
  // Kept between frames, so that repeating calls allocate nothing.
  static std::vector<size_t>& due = *new std::vector<size_t>;
  due.clear();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].dueTime <= now + kTimeSlack) due.push_back(i);
  }
  // In order of time, and of scheduling where times are equal. A stable sort would take memory.
  std::ranges::sort(due, {}, [&](size_t i) { return std::pair(calls[i].dueTime, i); });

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
