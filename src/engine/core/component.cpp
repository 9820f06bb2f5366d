#include "engine/core/component.h"

#include "engine/core/internal/hierarchy.h"
#include "engine/core/internal/scheduler.h"

namespace engine {

DECLARE(Component) {
  FIELDS(enabled);
  OPERATIONS(SetEnabled);
}

void Component::SetEnabled(bool value) {
  enabled = value;
  Hierarchy::Settle(*this);
}

RoutineHandle Component::StartRoutine(Routine<> routine) {
  return Scheduler::Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { Scheduler::StopAll(*this); }

void Component::OnCreate() {}
void Component::OnEnable() {}
void Component::OnStart() {}
void Component::FixedUpdate() {}
void Component::Update() {}
void Component::LateUpdate() {}
void Component::OnDisable() {}
void Component::OnDestroy() {}
void Component::OnFieldsChanged() {}
void Component::OnParentChanged() {}
void Component::OnChildrenChanged() {}

void Component::Schedule(Action<> action, float delay, float interval) {
  Scheduler::Schedule(*this, std::move(action), delay, interval);
}

void Component::Unschedule(const Action<>& action) { Scheduler::Unschedule(*this, action); }

bool Component::IsScheduled(const Action<>& action) const {
  return Scheduler::IsScheduled(*this, action);
}

}  // namespace engine
