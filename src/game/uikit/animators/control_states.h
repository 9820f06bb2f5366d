#pragma once

#include <string_view>

#include "game/foundation/animators/animated_state.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"

namespace skerwind {

/// The looks that a control's animator eases between: at rest, hovered, pressed and focused, one
/// at a time, and selected, disabled and flashing over those. Each value runs from 0 to 1.
struct ControlStates {
  /// Makes the seven states under `root`, in that order, at rest.
  void Create(AgentStateRoot& root, const AnimRule<float>& rule);
  /// Shows the control's state; logs one that has no look, and changes nothing then.
  void Apply(UIInteractable::State state, std::string_view owner);
  /// Jumps to the full flash and fades it out after a moment.
  void Flash();
  void ToggleDisabled() { disabled->SetActive(!disabled->IsActive()); }

  Shared<AnimatedState> none, hover, buttonDown, focus, selected, disabled, flash;
};

}  // namespace skerwind
