/*
 * Reflects the asset's colour under "color", without the member's underscore.
 */
#include "game/render/canvas/color_object.h"

namespace skerwind {

DECLARE(ColorObject) { declare.Field("color", &Self::_color); }

}  // namespace skerwind
