/*
 * Sorts pointer events into states and button events, following one button at a time. A press
 * claims the button; the matching click or drag end lets go of it and falls back to Hover or None,
 * depending on whether the pointer is still over the world. Where a handler does both, it changes
 * the state before raising its button event, so listeners already read the new state.
 */
#include "game/input/level/pointer_rationalizer.h"

#include "game/input/input_helpers.h"

namespace skerwind {

DECLARE(PointerRationalizer) {
  FIELDS(onStateChanged, onButtonDown, onClick, onDrag, onDragStart, onDragEnd);
}

void PointerRationalizer::SetState(State value) {
  // The new value is stored before the event goes out, and setting the same state again raises
  // nothing.
  if (std::exchange(state, value) != value) onStateChanged(value);
}

void PointerRationalizer::OnPointerEnter(PointerEvent&) {
  unblocked = true;
  // Only None and Hover follow the pointer. A press or drag keeps its state when the pointer
  // crosses the edge, and `unblocked` remembers the side for the release.
  if (state <= State::Hover) SetState(State::Hover);
}

void PointerRationalizer::OnPointerExit(PointerEvent&) {
  unblocked = false;
  if (state <= State::Hover) SetState(State::None);
}

void PointerRationalizer::OnPointerDown(PointerEvent& event) {
  const PointerButton button = InputHelpers::ProcessMouseButton(event.button);
  if (state > State::Hover) return;
  SetState(State::ButtonDown);
  inputButton = button;
  onButtonDown(button, event.position);
}

// A release tells nothing that the click or the end of the drag does not.
void PointerRationalizer::OnPointerUp(PointerEvent&) {}

void PointerRationalizer::OnPointerClick(PointerEvent& event) {
  const PointerButton button = InputHelpers::ProcessMouseButton(event.button);
  // A click that arrives during a drag, or from a button other than the pressed one, is dropped.
  if (state != State::ButtonDown || button != inputButton) return;
  SetState(unblocked ? State::Hover : State::None);
  onClick(inputButton, event.position);
}

void PointerRationalizer::OnBeginDrag(PointerEvent& event) {
  const PointerButton button = InputHelpers::ProcessMouseButton(event.button);
  if (state == State::Dragging) return;
  SetState(State::Dragging);
  inputButton = button;
  onDragStart(button);
}

void PointerRationalizer::OnDrag(PointerEvent& event) {
  const PointerButton button = InputHelpers::ProcessMouseButton(event.button);
  if (button == inputButton) onDrag(button, event.delta);
}

void PointerRationalizer::OnEndDrag(PointerEvent& event) {
  const PointerButton button = InputHelpers::ProcessMouseButton(event.button);
  if (button != inputButton) return;
  SetState(unblocked ? State::Hover : State::None);
  onDragEnd(inputButton);
}

void PointerRationalizer::OnDisable() {
  // A press or drag cut off here ends with the state change alone; neither onClick nor onDragEnd
  // is raised.
  SetState(State::None);
  unblocked = false;
}

}  // namespace skerwind
