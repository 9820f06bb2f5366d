#include "game/input/menus/ui_manager.h"

namespace skerwind {

DECLARE(UIManager) {}

}  // namespace skerwind
