/*
 * Filters raw pointer events into one state and a click for a control. Each pointer handler first
 * drops the state if the menu blocks input, then changes it through SetState, which announces real
 * changes only. Release and click work as a pair: the release records the frame, and the click
 * counts only in that same frame. Whether the pointer is a touch is one answer shared by all
 * receivers, and it follows the user settings.
 */
#include "game/input/menus/ui_pointer_receiver.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"

namespace skerwind {
namespace {

std::optional<bool> isTouch;

bool ReadIsTouch() {
  return Profile::userSettings &&
         Profile::userSettings->GetCursorBehaviour() == UserSettings::CursorBehaviour::Touch;
}

void FollowSettings(UserSettings& settings) {
  isTouch = settings.GetCursorBehaviour() == UserSettings::CursorBehaviour::Touch;
}

const RegisterSystem kForget(Phase::Reset, [] {
  isTouch.reset();
  UserSettings::onUpdated.Remove(&FollowSettings);
});

}  // namespace

DECLARE(UIPointerReceiver) { FIELDS(onStateChanged, onButtonDown, onClick); }

// The first call caches the answer and subscribes to later updates. The reset system undoes both
// together, so there is one subscription between resets.
bool UIPointerReceiver::IsTouch() {
  if (!isTouch) {
    isTouch = ReadIsTouch();
    UserSettings::onUpdated.Add(&FollowSettings);
  }
  return *isTouch;
}

bool UIPointerReceiver::MenuBlockingInput() const { return menu && menu->BlockingInput(); }

void UIPointerReceiver::SetState(State value) {
  if (MenuBlockingInput()) value = State::None;
  if (std::exchange(state, value) != value) onStateChanged(value);
}

void UIPointerReceiver::OnCreate() {
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
  menu = GetComponentInParent<UIMenu>(Inactive::Include);
}

void UIPointerReceiver::OnDisable() {
  SetState(State::None);
  unblocked = false;
}

void UIPointerReceiver::OnDestroy() {
  InputHelpers::onControllerTypeChanged.RemoveAllOf(this);
  menu = {};
}

void UIPointerReceiver::DropStateIfBlocked() {
  if (MenuBlockingInput()) SetState(State::None);
}

void UIPointerReceiver::OnPointerEnter(PointerEvent& event) {
  DropStateIfBlocked();
  // A pointer that comes in with a press or a drag under way sets neither the hover state nor
  // unblocked.
  if (event.eligibleForClick || event.dragging) return;
  if (InputHelpers::ControllerTypeIs(ControllerType::Joystick)) return;
  unblocked = true;
  if (!IsTouch()) SetState(State::Hover);
}

void UIPointerReceiver::OnPointerExit(PointerEvent&) {
  DropStateIfBlocked();
  unblocked = false;
  SetState(State::None);
}

void UIPointerReceiver::OnPointerDown(PointerEvent& event) {
  DropStateIfBlocked();
  if (state == State::ButtonDown) return;
  SetState(State::ButtonDown);
  inputButton = InputHelpers::ProcessMouseButton(event.button);
  onButtonDown(inputButton, event.position);
}

void UIPointerReceiver::OnPointerUp(PointerEvent&) {
  DropStateIfBlocked();
  // Has to come before the state is cleared below. A pointer that left the control while pressed
  // has already lost ButtonDown, so its release allows no click.
  if (state == State::ButtonDown) clickAvailableFrame = Time::Frame();
  SetState(State::None);
}

void UIPointerReceiver::OnPointerClick(PointerEvent& event) {
  DropStateIfBlocked();
  if (clickAvailableFrame != Time::Frame()) return;
  if (InputHelpers::ProcessMouseButton(event.button) != inputButton) return;
  // The state settles before onClick, so listeners see the control as it stands after the click.
  SetState(unblocked && !IsTouch() ? State::Hover : State::None);
  onClick(inputButton, event.position);
}

void UIPointerReceiver::OnDrop(PointerEvent&) {
  DropStateIfBlocked();
  SetState(MenuBlockingInput() || IsTouch() ? State::None : State::Hover);
}

void UIPointerReceiver::OnControllerTypeChanged(ControllerType type) {
  if (type == ControllerType::Joystick) SetState(State::None);
}

}  // namespace skerwind
