/*
 * Registers the shared ring colour and portrait mask for reflection.
 */
#include "game/render/canvas/masked_sprite_constants.h"

#include "engine/core/reflect.h"
#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(MaskedSpriteConstants) { FIELDS(SelectionBorderColor, heroMask); }

}  // namespace skerwind
