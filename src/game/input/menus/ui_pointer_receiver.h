#pragma once

#include "engine/canvas/events/pointer_event.h"
#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace skerwind {

class UIMenu;
class UserSettings;

/// Turns the canvas's pointer events on a control into three clean states and a click. While its
/// menu blocks input it sees nothing. A click needs the press, and the release over the control,
/// for the same button in one frame.
class UIPointerReceiver : public Component,
                          public IPointerEnterHandler,
                          public IPointerExitHandler,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerClickHandler,
                          public IDropHandler {
 public:
  REFLECT(UIPointerReceiver, Component);

  enum class State { None, Hover, ButtonDown };

  /// Whether the player's settings say that the pointer is a finger, which never hovers.
  static bool IsTouch();

  State GetState() const { return state; }
  bool Is(State value) const { return state == value; }
  bool Is(PointerButton button) const {
    return state == State::ButtonDown && inputButton == button;
  }
  Ref<UIMenu> Menu() const { return menu; }
  PointerButton InputButton() const { return inputButton; }
  bool Unblocked() const { return unblocked; }
  bool MenuBlockingInput() const;

  /// Any state becomes `None` while the menu blocks input.
  void SetState(State value);

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnDrop(PointerEvent& event) override;

  Event<State> onStateChanged;
  Event<PointerButton, Vec2> onButtonDown;
  Event<PointerButton, Vec2> onClick;

 private:
  static inline DebugChannelGroup dbgGroup{"UIPointerRationalizer", EVerbosity::Quiet, 100};

  void OnControllerTypeChanged(ControllerType type);
  /// The menu's block resets the state at the start of every handler.
  void DropStateIfBlocked();

  Ref<UIMenu> menu;
  State state = State::None;
  PointerButton inputButton = PointerButton::Left;
  bool unblocked = false;
  int clickAvailableFrame = -2147483647;
};
REFLECT_ENUM(UIPointerReceiver::State, None, Hover, ButtonDown);

}  // namespace skerwind
