/*
 * Declares the fields these components carry, and `Search` as an operation although its body is
 * empty.
 */
#include "game/foundation/scene/inert_components.h"

#include "engine/gfx/renderer.h"

namespace skerwind {

DECLARE(ApplyAndRemove) { FIELDS(resetPosition, resetScale, resetRotation); }
DECLARE(TreeSearch) { OPERATIONS(Search); }
DECLARE(SwitchVideoPlayback) { FIELDS(videoRenderer); }
DECLARE(TextOnTexture) {}

}  // namespace skerwind
