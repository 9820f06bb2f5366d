#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/level/pointer_rationalizer.h"

namespace engine {
class Texture;
}

namespace skerwind {

/// Decides which of the competing cursors gets the player's pointing. Each kind has its own stack,
/// and only the top of a stack hears anything, and only while its kind of input is in use: the
/// pointer kinds while the last controller is not a pad, the joystick kind while it is.
class CursorManager : public Component, public IGameSetup {
 public:
  REFLECT(CursorManager, Component);

  using State = PointerRationalizer::State;

  class ICursor {
   public:
    virtual ~ICursor() = default;
    /// It became, or stopped being, the one that gets input of its kind.
    virtual void SetActive(bool active) = 0;
  };

  class IDragListener : public virtual ICursor {
   public:
    virtual void OnDragStart(PointerButton button) = 0;
    virtual void OnDragEnd(PointerButton button) = 0;
    virtual void OnDrag(PointerButton button, Vec2 delta) = 0;
    virtual void OverrideCursorTexture(State state, Ref<Texture>& texture, Vec2& position) = 0;
  };

  class IPointerCursor : public virtual ICursor {
   public:
    virtual void OnButtonDown(PointerButton button, Vec2 screenPos) = 0;
    /// Only for presses that ended as clicks, never after a drag.
    virtual void OnButtonUp(PointerButton button, Vec2 screenPos) = 0;
    /// Every frame while the pointer is in use, in every state.
    virtual void UpdateHoverTarget(State state, Vec2 screenPos) = 0;
    virtual void OverrideCursorTexture(State state, Ref<Texture>& texture, Vec2& position) = 0;
  };

  class IJoystickCursor : public virtual ICursor {
   public:
    virtual void SetMoveInput(Vec2 input) = 0;
    virtual void OnSelectButtonDown() = 0;
    virtual void OnSelectButtonUp() = 0;
  };

  IDragListener* DragListener() const { return Top(dragListeners); }
  IPointerCursor* PointerCursor() const { return Top(pointerCursors); }
  IJoystickCursor* JoystickCursor() const { return Top(joystickCursors); }
  static bool JoystickActive();
  static bool PointerActive() { return !JoystickActive(); }

  void Add(IDragListener* cursor);
  void Add(IPointerCursor* cursor);
  void Add(IJoystickCursor* cursor);
  void Remove(IDragListener* cursor);
  void Remove(IPointerCursor* cursor);
  void Remove(IJoystickCursor* cursor);
  bool Contains(IDragListener* cursor) const;
  bool Contains(IPointerCursor* cursor) const;
  bool Contains(IJoystickCursor* cursor) const;

  void OnGameAwake() override;
  void Update() override;
  void OnDestroy() override;

  Ref<PointerRationalizer> pointer;
  std::string joystickXAxisName = "UIHorizontal";
  std::string joystickYAxisName = "UIVertical";
  std::string joystickSelectActionName = "UISubmit";
  int rwPlayerId = 0;

 private:
  static inline DebugChannelGroup dbgGroup{"CursorManager", EVerbosity::Quiet, 0};

  template <class T>
  static T* Top(const std::vector<T*>& stack) {
    return stack.empty() ? nullptr : stack.back();
  }
  // The stacks' work, in cursor_manager.cpp: no includer compiles it again for each kind.
  template <class T>
  static bool Has(const std::vector<T*>& stack, T* cursor);
  template <class T>
  static void Push(std::vector<T*>& stack, T* cursor, bool kindActive);
  template <class T>
  static void Pull(std::vector<T*>& stack, T* cursor, bool kindActive);

  void OnControllerTypeChanged(ControllerType type);
  void OnPointerDown(PointerButton button, Vec2 position);
  void OnPointerClick(PointerButton button, Vec2 position);
  void OnPointerDragStart(PointerButton button);
  void OnPointerDragEnd(PointerButton button);
  void OnPointerDrag(PointerButton button, Vec2 delta);

  std::vector<IDragListener*> dragListeners;
  std::vector<IPointerCursor*> pointerCursors;
  std::vector<IJoystickCursor*> joystickCursors;
  int joystickXaxis = -1;
  int joystickYAxis = -1;
  int joystickSelectAction = -1;
  bool setUp = false;
};

}  // namespace skerwind
