/*
 * Merges pointer and focus reports into one state per control, and turns clicks from several
 * sources into one event. Changes pass through setters that stay quiet when the value is already
 * set, so listeners hear real changes only. UIClickable builds on the pointer and navigable found
 * by its base, and sends pointer, navigable and pad clicks through DoClick.
 */
#include "game/input/menus/ui_interactable.h"

#include "engine/core/time.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_action_listener.h"
#include "game/input/menus/ui_navigable.h"

namespace skerwind {

DECLARE(UIInteractable) {
  FIELDS(allowHoverAudio, hoverAudio, onStateChanged, onSelectedChanged, onDisabledChanged,
         onFlash);
  OPERATIONS(Flash, SetSelected, SetDisabled);
}

bool UIInteractable::JoystickActive() {
  return InputHelpers::ControllerTypeIs(ControllerType::Joystick);
}

void UIInteractable::OnCreate() {
  pointer = GetComponent<UIPointerReceiver>();
  if (pointer) pointer->onStateChanged.Add(this, &UIInteractable::OnPointerStateChanged);
  navigable = GetComponent<IUINavigable>();
  if (navigable) navigable->OnFocusChanged().Add(this, &UIInteractable::OnFocusChanged);
}

// Clears state and selection, so a control enabled again starts without an old highlight. The
// disabled flag is kept.
void UIInteractable::OnDisable() {
  SetState(State::None);
  SetSelected(false);
}

void UIInteractable::OnPointerStateChanged(UIPointerReceiver::State pointerState) {
  // Focus outranks the pointer: while it lasts, pointer reports are dropped, not queued.
  if (!IsActiveAndEnabled() || state == State::Focus) return;
  switch (pointerState) {
    case UIPointerReceiver::State::None:
      return SetState(State::None);
    case UIPointerReceiver::State::Hover:
      return SetState(State::Hover);
    case UIPointerReceiver::State::ButtonDown:
      return SetState(State::PointerButtonDown);
  }
  throw std::logic_error(
      fmt::format("Unhandled pointer state ({})", static_cast<int>(pointerState)));
}

void UIInteractable::OnFocusChanged(bool focussed) {
  if (focussed) {
    // Only a state of Focus is undone on loss, so one that OnDisable has already reset raises no
    // second event.
    SetState(State::Focus);
  } else if (state == State::Focus) {
    SetState(State::None);
  }
}

void UIInteractable::SetState(State value) {
  const State old = std::exchange(state, value);
  if (old == value) return;
  onStateChanged(value);
  // Sounds only on None to Hover, and only if the last change was in an earlier frame. Going
  // Hover, None, Hover within frame 120 stays silent, since 120 < 120 is false. The frame is
  // therefore stored after this test.
  if (old == State::None && allowHoverAudio && value == State::Hover &&
      lastChangeFrame < Time::Frame()) {
    SoundWrapper::PostEvent(hoverAudio.Name().empty() ? SoundID::uiHover : hoverAudio);
  }
  lastChangeFrame = Time::Frame();
}

void UIInteractable::SetSelected(bool value) {
  if (std::exchange(selected, value) == value) return;
  onSelectedChanged(value);
  if (value && navigable && !navigable->HasFocus() && IsActiveAndEnabled())
    SoundWrapper::PostEvent(navigable->SelectAudio());
}

void UIInteractable::SetDisabled(bool value) {
  if (std::exchange(disabled, value) != value) onDisabledChanged(value);
}

bool UIInteractable::Flash() {
  if (onFlash.IsEmpty()) {
    Log::Warning("trying to flash UIInteractible with nothing to handle it");
    return false;
  }
  onFlash();
  return true;
}

DECLARE(UIClickable) { FIELDS(onClickEvent, onClick, onClickFailed); }

void UIClickable::OnCreate() {
  // Must come first: it finds the pointer and navigable that the next lines subscribe to.
  UIInteractable::OnCreate();
  if (Pointer()) Pointer()->onClick.Add(this, &UIClickable::OnPointerClick);
  if (Navigable()) Navigable()->OnClicked().Add(this, &UIClickable::DoClick);
  actionListener = GetComponent<UIActionListener>();
  if (actionListener) actionListener->onActionRecieved.Add(this, &UIClickable::DoClick);
}

void UIClickable::OnPointerClick(PointerButton button, Vec2) {
  if (button == PointerButton::Left && PointerActive()) DoClick();
}

void UIClickable::DoClick() {
  // Tested before activity, so a disabled control answers with the error sound even when it is
  // inactive.
  if (Disabled()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    onClickFailed();
  } else if (IsActiveAndEnabled()) {
    onClick();
    onClickEvent();
  }
}

}  // namespace skerwind
