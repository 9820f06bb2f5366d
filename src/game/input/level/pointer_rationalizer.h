#pragma once

#include "engine/canvas/events/pointer_event.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace skerwind {

/// Turns the canvas's pointer events on the world view into one small state machine with a single
/// pressed button. Everything in a level that reacts to the mouse or a finger listens to this
/// rather than to the raw events. It lies full screen behind the level's interface, so `unblocked`
/// says that no other element holds the pointer off the world.
class PointerRationalizer : public Component,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IDragHandler {
 public:
  REFLECT(PointerRationalizer, Component);

  /// In this order: the comparisons rely on it.
  enum class State { None, Hover, ButtonDown, Dragging };

  State GetState() const { return state; }
  PointerButton InputButton() const { return inputButton; }
  bool Unblocked() const { return unblocked; }
  bool Is(State value) const { return state == value; }
  /// That button is held on the receiver, or drags.
  bool Is(PointerButton button) const {
    return state >= State::ButtonDown && inputButton == button;
  }
  void SetState(State value);

  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnDisable() override;

  Event<State> onStateChanged;
  Event<PointerButton, Vec2> onButtonDown;  ///< Screen pixels.
  Event<PointerButton, Vec2> onClick;
  Event<PointerButton, Vec2> onDrag;  ///< Pixels moved since the last drag event.
  Event<PointerButton> onDragStart;
  Event<PointerButton> onDragEnd;

 private:
  static inline DebugChannelGroup dbgGroup{"CursorController", EVerbosity::Quiet, 100};

  State state = State::None;
  PointerButton inputButton = PointerButton::Left;
  bool unblocked = false;
};
REFLECT_ENUM(PointerRationalizer::State, None, Hover, ButtonDown, Dragging);

}  // namespace skerwind
