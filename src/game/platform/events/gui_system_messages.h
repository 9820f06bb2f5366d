#pragma once

#include "game/platform/events/platform_system_messenger.h"

namespace skerwind {

/// Shows system messages in a plain window that needs nothing of the game's menus.
class GUISystemMessages final : public PlatformSystemMessenger {};

}  // namespace skerwind
