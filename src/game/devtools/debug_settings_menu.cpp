/*
 * Declares the menu and the button to reflection, without any fields.
 */
#include "game/devtools/debug_settings_menu.h"

namespace skerwind {

DECLARE(DebugSettingsMenu) {}
DECLARE(DebugUiButton) {}

}  // namespace skerwind
