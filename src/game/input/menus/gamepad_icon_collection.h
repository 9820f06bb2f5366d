#pragma once

#include "engine/core/asset.h"
#include "game/input/menus/ui_pad_action.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// The pictures of one family of pads' buttons.
class GamepadIconCollection : public Asset {
 public:
  REFLECT(GamepadIconCollection, Asset);

  /// Submit and cancel trade places while the platform inverts select. Null for no such action.
  Ref<Sprite> GetSpriteFor(EUIPadAction action) const;

  // The face buttons by row, from the left.
  Ref<Sprite> actionTopRow1;
  Ref<Sprite> actionTopRow2;
  Ref<Sprite> actionBottomRow1;
  Ref<Sprite> actionBottomRow2;
  Ref<Sprite> dPadLeft;
  Ref<Sprite> dPadRight;
  Ref<Sprite> dPadUp;
  Ref<Sprite> dPadDown;
  Ref<Sprite> dPadLeftRight;
  Ref<Sprite> dPadUpDown;
  Ref<Sprite> bumperLeft;
  Ref<Sprite> bumperRight;
  Ref<Sprite> triggerLeft;
  Ref<Sprite> triggerRight;
  Ref<Sprite> stickLeft;
  Ref<Sprite> stickRight;
};

}  // namespace skerwind
