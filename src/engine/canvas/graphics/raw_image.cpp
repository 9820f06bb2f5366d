/*
 * Declares the texture and uv area as the image's reflected fields.
 */
#include "engine/canvas/graphics/raw_image.h"

#include "engine/gfx/texture.h"

namespace engine {

DECLARE(RawImage) { FIELDS(texture, uvRect); }

}  // namespace engine
