/*
 * Turns a menu action into the picture of the pad button it sits on, out of one set of sprites.
 */
#include "game/input/menus/gamepad_icon_collection.h"

#include "engine/gfx/sprite.h"
#include "game/input/input_helpers.h"

namespace skerwind {

DECLARE(GamepadIconCollection) {
  FIELDS(actionTopRow1, actionTopRow2, actionBottomRow1, actionBottomRow2, dPadLeft, dPadRight,
         dPadUp, dPadDown, dPadLeftRight, dPadUpDown, bumperLeft, bumperRight, triggerLeft,
         triggerRight, stickLeft, stickRight);
}

Ref<Sprite> GamepadIconCollection::GetSpriteFor(EUIPadAction action) const {
  // Asked at each call, not stored, so a lookup follows the current setting.
  const bool inverted = InputHelpers::IsSelectInverted();
  switch (action) {
    case EUIPadAction::Submit:
      return inverted ? actionBottomRow2 : actionBottomRow1;
    case EUIPadAction::Cancel:
      return inverted ? actionBottomRow1 : actionBottomRow2;
    case EUIPadAction::Secondary:
      return actionTopRow1;
    case EUIPadAction::Tertiary:
      return actionTopRow2;
    case EUIPadAction::TabRight:
      return bumperRight;
    case EUIPadAction::TabLeft:
      return bumperLeft;
  }
  // Reached only by a value outside the cases above, so a caller must expect a null sprite.
  return {};
}

}  // namespace skerwind
