#pragma once

#include "engine/core/component.h"

namespace engine {

/// The lists of running components that override a per-frame hook.
class FrameHooks {
 public:
  static void Enlist(Component& component);
  static void Delist(Component& component);

  /// Also starts the components that those hooks enable.
  static void RunStarts();
  /// Components that are enabled meanwhile wait for the next pass.
  static void RunFixedUpdates();
  static void RunUpdates();
  static void RunLateUpdates();

 private:
  struct List;

  static List& ListOf(FrameHook hook, int order);
  static void Add(Component& component, FrameHook hook);
  static void Compact(List& list, FrameHook hook);
  template <class Call>
  static bool Run(FrameHook hook, Call call);
};

/// Logs what a component's callback threw.
void ReportFailure(const Component& component, const std::exception& exception);

template <class Call>
void CallGuarded(const Component& component, Call call) {
  try {
    call();
  } catch (const std::exception& exception) {
    ReportFailure(component, exception);
  }
}

}  // namespace engine
