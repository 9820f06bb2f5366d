#include "game/uikit/widgets/int_widget.h"

namespace skerwind {

DECLARE(IntWidget) { FIELDS(min, max); }

}  // namespace skerwind
