#include "game/units/standard.h"

namespace skerwind {

DECLARE(Standard) {}

}  // namespace skerwind
