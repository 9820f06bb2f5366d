#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

/// Gathers routines into a list, which braces cannot do because they only move.
template <class T = Wait, class... Rest>
std::vector<Routine<T>> Routines(Routine<T> first, Rest... rest) {
  std::vector<Routine<T>> routines;
  routines.push_back(std::move(first));
  (routines.push_back(std::move(rest)), ...);
  return routines;
}

/// A timer runs as many steps of a long job in each of its own as fit into `milliseconds`. It
/// always runs one, and looks at the clock after each.
namespace CoroutineUtils {

/// The records' modes can forbid or force the end of a slice.
Routine<> GenerateTimer(float milliseconds, Routine<GenInfo> routine);
/// A step that yields true ends the slice. Yields the flag of the slice's last step.
Routine<bool> GenerateTimer(float milliseconds, Routine<bool> routine);
/// One after the other. Only what a slice's last step yields is passed on; other waits are dropped.
Routine<> GenerateTimer(float milliseconds, std::vector<Routine<>> routines);

/// Yields what `routine` yields. When that throws, it logs the error, calls `handler` and ends.
template <class T>
Routine<T> ExceptionHandler(Routine<T> routine, Action<> handler = {}) {
  bool stepped = false;
  while (Guarded("a routine", [&] { stepped = routine.Step(); })) {
    if (!stepped) co_return;
    co_yield std::move(routine.Current());
  }
  Guarded("a routine's error handler", handler);
}

}  // namespace CoroutineUtils

inline namespace SceneObjectExtensions {

/// Starts `CoroutineUtils::GenerateTimer` on `component`.
RoutineHandle StartCoroutineTimed(Ref<Component> component, float milliseconds,
                                  std::vector<Routine<>> routines);
RoutineHandle StartCoroutineTimed(Ref<Component> component, float milliseconds, Routine<> routine);
RoutineHandle StartCoroutineTimed(Ref<Component> component, float milliseconds,
                                  Routine<bool> routine);

/// Each starts when the one before has ended.
RoutineHandle StartCoroutines(Ref<Component> component, std::vector<Routine<>> routines);

/// Runs them to their ends now. Their waits are not waited, and routines they yield are not run.
void StartCoroutineInstant(std::vector<Routine<>> routines);

}  // namespace SceneObjectExtensions
}  // namespace skerwind
