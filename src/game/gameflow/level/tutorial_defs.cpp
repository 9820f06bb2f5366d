/*
 * Lists the six default tutorial terms as required content, exposes the fields of the two tutorial
 * types to content, and picks the sprite for an icon ID. The listed terms are the ones that the
 * notifications in the header start with, so a default changed there has to be changed in the list
 * too. An ID is resolved in two passes: first the pictures that need no pad collection, then those
 * of the pad.
 */
#include "game/gameflow/level/tutorial_defs.h"

#include "engine/content/content.h"
#include "game/input/menus/gamepad_icon_collection.h"
#include "game/input/menus/ui_manager.h"
#include "game/platform/device/platform.h"

namespace {
// Texts named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "TUTORIAL/MOUSE/CAMERA_MOVE"},
    {engine::RequireContent::Kind::Text, "TUTORIAL/MOUSE/CAMERA_ZOOM"},
    {engine::RequireContent::Kind::Text, "TUTORIAL/MOUSE/SELECT_SQUAD"},
    {engine::RequireContent::Kind::Text, "TUTORIAL/MOUSE/MOVE_SQUAD"},
    {engine::RequireContent::Kind::Text, "TUTORIAL/GENERIC/POSITION_ARCHERS"},
    {engine::RequireContent::Kind::Text, "TUTORIAL/GENERIC/POSITION_INFANTRY"}};
}  // namespace

namespace skerwind {

DECLARE(TutorialIcons) { FIELDS(WinMouse, macMouse, touchTap, touchDrag); }

DECLARE(StartLevelTutorialDef) {
  FIELDS(controller, cameraMove, cameraZoom, cameraRotationTarget, cameraZoomTarget, mustSelectBoth,
         selectSquad, moveCursor, moveSquad, positionArchers, positionInfantry);
}

namespace {

using ID = TutorialIcons::ID;

}  // namespace

// Reads the platform and the pad anew on each call, so a caller that keeps the sprite will not see
// a later change of pad.
Ref<Sprite> TutorialIcons::GetSprite(ID id) const {
  // Platforms other than Mac take the `WinMouse` set.
  const MouseIcons& mouse = Platform::Is(EPlatform::Mac) ? macMouse : WinMouse;
  const Ref<UIManager> manager = UIManager::Instance();
  const Ref<GamepadIconCollection> pad = manager ? manager->GetIconCollection() : nullptr;
  switch (id) {
    case ID::Mouse1:
      return mouse.Mouse1;
    case ID::Mouse2:
      return mouse.Mouse2;
    case ID::MouseWheel:
      return mouse.MouseWheel;
    case ID::TouchTap:
      return touchTap;
    case ID::TouchDrag:
      return touchDrag;
    case ID::JoystickSubmit:
      // Submit is looked up by action, not by a fixed button, and so needs only the manager.
      return manager ? manager->GetActionIcon(EUIPadAction::Submit) : nullptr;
    default:
      break;
  }
  // Past this point each picture comes from `pad`, which is null without a manager.
  if (!pad) return nullptr;
  switch (id) {
    case ID::JoystickTriggerLeft:
      return pad->triggerLeft;
    case ID::JoystickTriggerRight:
      return pad->triggerRight;
    case ID::JoystickBumperLeft:
      return pad->bumperLeft;
    case ID::JoystickBumperRight:
      return pad->bumperRight;
    case ID::JoystickStickLeft:
      return pad->stickLeft;
    case ID::JoystickStickRight:
      return pad->stickRight;
    case ID::JoystickDPadUp:
      return pad->dPadUp;
    case ID::JoystickDPadDown:
      return pad->dPadDown;
    case ID::JoystickDPadLeft:
      return pad->dPadLeft;
    case ID::JoystickDPadRight:
      return pad->dPadRight;
    default:
      return nullptr;
  }
}

}  // namespace skerwind
