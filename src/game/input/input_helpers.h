#pragma once

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/prelude.h"

namespace skerwind {

/// Tells the whole game what the player is playing with. One of these in the main scene keeps the
/// answer up to date; without it, the answer is always the mouse.
class InputHelpers : public Component {
 public:
  REFLECT(InputHelpers, Component);

  /// The controller that the player used last, or null.
  static const Controller* GetController();
  static ControllerType GetControllerType();
  static ControllerType GetDefaultControllerType() { return ControllerType::Mouse; }
  static bool ControllerTypeIs(ControllerType type) { return GetControllerType() == type; }

  /// Whether it moves a focus through menus, rather than pointing.
  static bool ControllerTypeIsNavigable(ControllerType type) {
    return type != ControllerType::Mouse;
  }
  static bool ControllerTypeIsNavigable() { return ControllerTypeIsNavigable(GetControllerType()); }

  /// Whether this platform's pads have confirm and cancel the other way round.
  static bool IsSelectInverted();
  static PointerButton ProcessMouseButton(PointerButton button) { return button; }

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  /// While the player has no pad, the first one that is used becomes theirs.
  static inline bool SearchForJoystick = true;
  /// The player's pad is being unplugged.
  static inline Event<> OnActiveControllerLost;
  /// Raised from the update, with the new type.
  static inline Event<ControllerType> onControllerTypeChanged;

 private:
  static void TakeFreeJoystick();
  void OnPadDisconnecting(const Controller& pad);

  ControllerType controllerType = ControllerType::Mouse;
};

}  // namespace skerwind
