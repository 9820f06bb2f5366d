/*
 * Builds a control's set of eased states and switches between them. `Create` has to run before the
 * other methods, which use the states unchecked.
 */
#include "game/uikit/animators/control_states.h"

#include "engine/core/log.h"

namespace skerwind {
namespace {

/// Unscaled seconds that a flash holds before it fades.
constexpr float kFlashHold = 0.05f;

}  // namespace

void ControlStates::Create(AgentStateRoot& root, const AnimRule<float>& rule) {
  const auto make = [&](const char* name, bool active, bool exclusive) {
    return AnimatedState::Create(name, root, {.active = active, .exclusive = exclusive}, rule);
  };
  // The first four are exclusive, so activating one ends whichever was active; `Apply` therefore
  // never switches a state off itself.
  none = make("none", true, true);
  hover = make("Hover", false, true);
  buttonDown = make("ButtonDown", false, true);
  focus = make("Focus", false, true);
  selected = make("Selected", false, false);
  disabled = make("Disabled", false, false);
  flash = make("Flash", false, false);
}

void ControlStates::Apply(UIInteractable::State state, std::string_view owner) {
  switch (state) {
    case UIInteractable::State::None:
      none->SetActive(true);
      return;
    case UIInteractable::State::Hover:
      hover->SetActive(true);
      return;
    case UIInteractable::State::PointerButtonDown:
      buttonDown->SetActive(true);
      return;
    case UIInteractable::State::Focus:
      focus->SetActive(true);
      return;
  }
  // Each case returns, so only a value without a case gets here.
  Log::Error("Unhandled state: {} ({})", EnumName(state), owner);
}

void ControlStates::Flash() {
  // Drives the animator directly: the value jumps to 1, holds for the delay, then eases to 0. No
  // later call is needed to end the flash.
  flash->anim->SetCurrent(1);
  flash->anim->SetTarget(0, {.delay = kFlashHold});
}

}  // namespace skerwind
