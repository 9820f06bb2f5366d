/*
 * Registers the component for reflection; its behaviour is all inline.
 */
#include "game/uikit/visibility/ui_visibility_instant.h"

namespace skerwind {

DECLARE(UIVisibilityInstant) {}

}  // namespace skerwind
