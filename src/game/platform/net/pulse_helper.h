#pragma once

#include <optional>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Calls a service no more often than its limits allow: it waits, then tries once a frame until
/// the call succeeds, and waits again. Pausing the game does not slow it.
class PulseHelper : public Component {
 public:
  REFLECT(PulseHelper, Component);

  /// Returns true when its work succeeded.
  Delegate<bool()> PulseLogic;

  /// The limits are calls in 15 and in 300 seconds, and must be above 0. While it runs, new limits
  /// count from its next wait.
  void StartHelper(int burstLimit, int sustainLimit);

  void OnEnable() override;
  void OnDisable() override { tracker.Stop(); }

 private:
  Routine<> Pulse();

  std::optional<float> interval;
  RoutineHandle tracker;
};

}  // namespace skerwind
