/*
 * Registers the size-change event as a field; raising it is inline.
 */
#include "game/uikit/visibility/ui_behavior_delegates.h"

namespace skerwind {

DECLARE(UiBehaviorDelegates) { FIELDS(onDimensionsChange); }

}  // namespace skerwind
