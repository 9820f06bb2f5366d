/*
 * Registers the palette colour for reflection; the class offers no setter.
 */
#include "game/uikit/graphics/color_object.h"

#include "engine/core/reflect.h"

namespace skerwind {

DECLARE(ColorObject) { declare.Field("color", &Self::_color); }

}  // namespace skerwind
