/*
 * Registers the component's three lists for reflection and does nothing else.
 */
#include "game/hud/island/icon_and_text.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "game/render/canvas/masked_sprite.h"

namespace skerwind {

DECLARE(IconAndText) { FIELDS(images, terms, maskedSprites); }

}  // namespace skerwind
