#pragma once

#include "engine/core/component.h"

namespace engine {

/// Runs the routines and delayed calls of components.
class Scheduler {
 public:
  enum class Moment { AfterFixedStep, AfterUpdates, EndOfFrame };

  static RoutineHandle Start(Component& owner, Routine<> routine);
  static void StopAll(Component& owner);
  static void ResumeRoutines(Moment moment);

  static void Schedule(Component& owner, Action<> action, float delay, float interval);
  /// An empty action stands for all of the owner's calls, here and in `IsScheduled`.
  static void Unschedule(const Component& owner, const Action<>& action);
  static bool IsScheduled(const Component& owner, const Action<>& action);
  static void FireDueCalls();

  static void Clear();
};

}  // namespace engine
