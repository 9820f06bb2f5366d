#pragma once

#include "engine/core/shared_event.h"
#include "game/prelude.h"

namespace skerwind::CorePlatformUtils {

/// The main user has been cleared, and the title screen is about to come on.
inline SharedEvent<> onForcePrimUserOut;

/// Clears the main user and goes back to the title screen. Always true, so that it can be the
/// action of a button that closes its dialog.
bool ForcePrimUserOut();

/// Whether users come and go while the game runs; false without a manager.
bool DynamicUsers();

bool IsTitleScreenActive();

}  // namespace skerwind::CorePlatformUtils
