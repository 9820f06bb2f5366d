#pragma once

#include "engine/math/color.h"
#include "game/foundation/access/scriptable_object_singleton.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// What every masked sprite shares: the hero portraits' mask and the colour of a selection ring.
class MaskedSpriteConstants : public ScriptableObjectSingleton<MaskedSpriteConstants> {
 public:
  REFLECT(MaskedSpriteConstants, Asset);

  Color SelectionBorderColor{1, 0.92156863f, 0.015686275f, 1};
  Ref<Sprite> heroMask;
};

}  // namespace skerwind
