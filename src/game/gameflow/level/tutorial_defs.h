#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/gfx/sprite.h"
#include "engine/input/controller.h"
#include "game/prelude.h"

namespace skerwind {

/// The pictures of the buttons, keys and gestures that the tutorial's notices show.
class TutorialIcons : public Component {
 public:
  REFLECT(TutorialIcons, Component);

  enum class ID {
    None,
    Mouse1,
    Mouse2,
    MouseWheel,
    TouchTap,
    TouchDrag,
    JoystickTriggerLeft,
    JoystickTriggerRight,
    JoystickBumperLeft,
    JoystickBumperRight,
    JoystickStickLeft,
    JoystickStickRight,
    JoystickSubmit,
    JoystickDPadUp,
    JoystickDPadDown,
    JoystickDPadLeft,
    JoystickDPadRight,
  };

  struct MouseIcons {
    REFLECT_FIELDS(MouseIcons, Mouse1, Mouse2, MouseWheel);
    Ref<Sprite> Mouse1;
    Ref<Sprite> Mouse2;
    Ref<Sprite> MouseWheel;
  };

  /// None for `None` and for a value outside the table. The pad's pictures are those of the pad in
  /// use; the mouse's those of the platform.
  Ref<Sprite> GetSprite(ID id) const;

  MouseIcons WinMouse;
  MouseIcons macMouse;
  Ref<Sprite> touchTap;
  Ref<Sprite> touchDrag;
};
REFLECT_ENUM(TutorialIcons::ID, None, Mouse1, Mouse2, MouseWheel, TouchTap, TouchDrag,
             JoystickTriggerLeft, JoystickTriggerRight, JoystickBumperLeft, JoystickBumperRight,
             JoystickStickLeft, JoystickStickRight, JoystickSubmit, JoystickDPadUp,
             JoystickDPadDown, JoystickDPadLeft, JoystickDPadRight);

/// What the tutorial says for one way of playing: a term and up to two input pictures per step.
class StartLevelTutorialDef : public Asset {
 public:
  REFLECT(StartLevelTutorialDef, Asset);

  /// One instruction. Content may write the term alone.
  struct Notification {
    REFLECT_FIELDS(Notification, messageTerm, icon, secondaryIcon);
    std::string messageTerm;
    TutorialIcons::ID icon = TutorialIcons::ID::None;
    TutorialIcons::ID secondaryIcon = TutorialIcons::ID::None;
  };

  ControllerType controller = ControllerType::Mouse;  ///< Which scheme it was written for.
  Notification cameraMove{"TUTORIAL/MOUSE/CAMERA_MOVE"};
  Notification cameraZoom{"TUTORIAL/MOUSE/CAMERA_ZOOM"};
  float cameraRotationTarget = 90;  ///< Kept for the designers; the steps' own thresholds hold.
  float cameraZoomTarget = 0.3f;    ///< Likewise.
  bool mustSelectBoth = false;      ///< Both squads must be picked before one is moved.
  Notification selectSquad{"TUTORIAL/MOUSE/SELECT_SQUAD"};
  Notification moveCursor;  ///< Only the pad's schemes aim a cursor first.
  Notification moveSquad{"TUTORIAL/MOUSE/MOVE_SQUAD"};
  Notification positionArchers{"TUTORIAL/GENERIC/POSITION_ARCHERS"};
  Notification positionInfantry{"TUTORIAL/GENERIC/POSITION_INFANTRY"};
};

}  // namespace skerwind
