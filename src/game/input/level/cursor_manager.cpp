#include "game/input/level/cursor_manager.h"

#include "engine/input/control_scheme.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/input/input_helpers.h"

namespace skerwind {

DECLARE(CursorManager) {
  FIELDS(pointer, joystickXAxisName, joystickYAxisName, joystickSelectActionName, rwPlayerId);
}

bool CursorManager::JoystickActive() {
  return InputHelpers::ControllerTypeIs(ControllerType::Joystick);
}

void CursorManager::OnGameAwake() {
  if (setUp) return;
  setUp = true;
  if (pointer) {
    pointer->onDragStart.Add(this, &Self::OnPointerDragStart);
    pointer->onDragEnd.Add(this, &Self::OnPointerDragEnd);
    pointer->onDrag.Add(this, &Self::OnPointerDrag);
    pointer->onButtonDown.Add(this, &Self::OnPointerDown);
    pointer->onClick.Add(this, &Self::OnPointerClick);
  }
  const ControlScheme& scheme = ControlScheme::Current();
  joystickXaxis = scheme.ActionId(joystickXAxisName);
  joystickYAxis = scheme.ActionId(joystickYAxisName);
  joystickSelectAction = scheme.ActionId(joystickSelectActionName);
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
}

void CursorManager::OnDestroy() {
  InputHelpers::onControllerTypeChanged.RemoveAllOf(this);
  if (pointer) {
    pointer->onDragStart.RemoveAllOf(this);
    pointer->onDragEnd.RemoveAllOf(this);
    pointer->onDrag.RemoveAllOf(this);
    pointer->onButtonDown.RemoveAllOf(this);
    pointer->onClick.RemoveAllOf(this);
  }
}

void CursorManager::OnControllerTypeChanged(ControllerType) {
  if (IDragListener* top = DragListener()) top->SetActive(PointerActive());
  if (IPointerCursor* top = PointerCursor()) top->SetActive(PointerActive());
  if (IJoystickCursor* top = JoystickCursor()) top->SetActive(JoystickActive());
}

void CursorManager::OnPointerDown(PointerButton button, Vec2 position) {
  if (JoystickActive()) return;
  if (IPointerCursor* top = PointerCursor()) top->OnButtonDown(button, position);
}

void CursorManager::OnPointerClick(PointerButton button, Vec2 position) {
  if (JoystickActive()) return;
  if (IPointerCursor* top = PointerCursor()) top->OnButtonUp(button, position);
}

void CursorManager::OnPointerDragStart(PointerButton button) {
  if (JoystickActive()) return;
  if (IDragListener* top = DragListener()) top->OnDragStart(button);
}

void CursorManager::OnPointerDragEnd(PointerButton button) {
  if (JoystickActive()) return;
  if (IDragListener* top = DragListener()) top->OnDragEnd(button);
}

void CursorManager::OnPointerDrag(PointerButton button, Vec2 delta) {
  if (JoystickActive()) return;
  if (IDragListener* top = DragListener()) top->OnDrag(button, delta);
}

void CursorManager::Update() {
  // Until the mouse or a finger has shown where the pointer is, it hovers nothing, and the casts
  // under it are left out.
  const State state = pointer && Input::PointerKnown() ? pointer->GetState() : State::None;
  Ref<Texture> texture;
  Vec2 hotspot{0};
  if (!JoystickActive()) {
    if (IPointerCursor* top = PointerCursor()) {
      top->UpdateHoverTarget(state, Input::PointerPosition());
      if (state == State::Hover || state == State::ButtonDown) {
        top->OverrideCursorTexture(state, texture, hotspot);
      }
    }
    if (state == State::Dragging) {
      if (IDragListener* top = DragListener()) top->OverrideCursorTexture(state, texture, hotspot);
    }
    return;
  }
  IJoystickCursor* top = JoystickCursor();
  if (!top) return;
  const InputPlayer& player = InputPlayer::Get(rwPlayerId);
  if (player.ButtonDown(joystickSelectAction)) {
    top->OnSelectButtonDown();
  } else if (player.ButtonUp(joystickSelectAction)) {
    top->OnSelectButtonUp();
  }
  top->SetMoveInput(player.Axis2D(joystickXaxis, joystickYAxis));
}

}  // namespace skerwind
