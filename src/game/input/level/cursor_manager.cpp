/*
 * Routes pointer and pad input to whichever cursor is on top of its stack. Drag listeners, pointer
 * cursors and joystick cursors have a stack each, and the first two work while the pointer is in
 * use, the third while the pad is. Push and Pull keep only the top of a stack active, and a change
 * of controller type switches the tops over. Pointer events arrive through the subscriptions made
 * in OnGameAwake, whereas hovering and pad input are polled in Update.
 */
#include "game/input/level/cursor_manager.h"

#include "engine/input/control_scheme.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/input/input_helpers.h"

namespace skerwind {

DECLARE(CursorManager) {
  FIELDS(pointer, joystickXAxisName, joystickYAxisName, joystickSelectActionName, rwPlayerId);
}

// Asks for the type afresh each time, so it can differ from the last one announced by
// onControllerTypeChanged until InputHelpers next updates.
bool CursorManager::JoystickActive() {
  return InputHelpers::ControllerTypeIs(ControllerType::Joystick);
}

template <class T>
bool CursorManager::Has(const std::vector<T*>& stack, T* cursor) {
  return std::find(stack.begin(), stack.end(), cursor) != stack.end();
}

// The old top is switched off before the new one goes on. When this kind of input is not in use,
// the cursor is only stacked, and OnControllerTypeChanged activates it later if it is still on
// top.
template <class T>
void CursorManager::Push(std::vector<T*>& stack, T* cursor, bool kindActive) {
  if (kindActive && !stack.empty()) stack.back()->SetActive(false);
  stack.push_back(cursor);
  if (kindActive) cursor->SetActive(true);
}

// Removes a cursor wherever it lies, and does nothing if it is absent. With a below b, pulling b
// switches it off and a back on, while pulling a leaves b active. The stacks hold plain pointers,
// so a cursor must be removed before it is destroyed.
template <class T>
void CursorManager::Pull(std::vector<T*>& stack, T* cursor, bool kindActive) {
  // Read before the erase, which would make another cursor the top.
  T* const top = Top(stack);
  const auto found = std::find(stack.begin(), stack.end(), cursor);
  if (found == stack.end()) return;
  stack.erase(found);
  // A buried cursor was switched off when another was pushed over it, so nothing changes hands.
  if (cursor != top) return;
  cursor->SetActive(false);
  if (kindActive && !stack.empty()) stack.back()->SetActive(true);
}

void CursorManager::Add(IDragListener* cursor) { Push(dragListeners, cursor, PointerActive()); }
void CursorManager::Add(IPointerCursor* cursor) { Push(pointerCursors, cursor, PointerActive()); }
void CursorManager::Add(IJoystickCursor* cursor) {
  Push(joystickCursors, cursor, JoystickActive());
}
void CursorManager::Remove(IDragListener* cursor) { Pull(dragListeners, cursor, PointerActive()); }
void CursorManager::Remove(IPointerCursor* cursor) {
  Pull(pointerCursors, cursor, PointerActive());
}
void CursorManager::Remove(IJoystickCursor* cursor) {
  Pull(joystickCursors, cursor, JoystickActive());
}
bool CursorManager::Contains(IDragListener* cursor) const { return Has(dragListeners, cursor); }
bool CursorManager::Contains(IPointerCursor* cursor) const { return Has(pointerCursors, cursor); }
bool CursorManager::Contains(IJoystickCursor* cursor) const { return Has(joystickCursors, cursor); }

void CursorManager::OnGameAwake() {
  // A second run would subscribe again and deliver each pointer event twice.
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
  // The names are resolved to ids once here; changing them afterwards has no effect on the pad's
  // controls.
  joystickXaxis = scheme.ActionId(joystickXAxisName);
  joystickYAxis = scheme.ActionId(joystickYAxisName);
  joystickSelectAction = scheme.ActionId(joystickSelectActionName);
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
}

void CursorManager::OnDestroy() {
  // This event is static and outlives the manager, so a subscription left behind would call a
  // destroyed object.
  InputHelpers::onControllerTypeChanged.RemoveAllOf(this);
  if (pointer) {
    pointer->onDragStart.RemoveAllOf(this);
    pointer->onDragEnd.RemoveAllOf(this);
    pointer->onDrag.RemoveAllOf(this);
    pointer->onButtonDown.RemoveAllOf(this);
    pointer->onClick.RemoveAllOf(this);
  }
}

// Only the tops need switching, as those below them are inactive whichever input is in use. The
// argument is ignored because the helpers ask for the current type themselves.
void CursorManager::OnControllerTypeChanged(ControllerType) {
  if (IDragListener* top = DragListener()) top->SetActive(PointerActive());
  if (IPointerCursor* top = PointerCursor()) top->SetActive(PointerActive());
  if (IJoystickCursor* top = JoystickCursor()) top->SetActive(JoystickActive());
}

void CursorManager::OnPointerDown(PointerButton button, Vec2 position) {
  if (JoystickActive()) return;
  if (IPointerCursor* top = PointerCursor()) top->OnButtonDown(button, position);
}

// The pointer's click is what a cursor receives as its button going up.
void CursorManager::OnPointerClick(PointerButton button, Vec2 position) {
  if (JoystickActive()) return;
  if (IPointerCursor* top = PointerCursor()) top->OnButtonUp(button, position);
}

// Drags go to their own stack, so the listener on top there need not belong to the top pointer
// cursor.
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
      // Called in every state, None included, so the cursor also hears when the pointer hovers
      // nothing.
      top->UpdateHoverTarget(state, Input::PointerPosition());
      if (state == State::Hover || state == State::ButtonDown) {
        top->OverrideCursorTexture(state, texture, hotspot);
      }
    }
    // While dragging, the drag listener chooses the texture in place of the pointer cursor.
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
  // Passed on every frame, zero included, so a released stick brings the cursor's input back to
  // rest.
  top->SetMoveInput(player.Axis2D(joystickXaxis, joystickYAxis));
}

}  // namespace skerwind
