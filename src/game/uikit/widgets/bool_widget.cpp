/*
 * Publishes the toggle as an operation that content can bind.
 */
#include "game/uikit/widgets/bool_widget.h"

namespace skerwind {

DECLARE(BoolWidget) { OPERATIONS(ToggleHandler); }

}  // namespace skerwind
