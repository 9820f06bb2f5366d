#pragma once

#include "game/prelude.h"

namespace skerwind {

/// What the island's display does for the rest of the game. The display stands above it, and the
/// rest never calls it: each of these is filled in by its file of the display as the program
/// starts, and stays empty in a program built without the display.
struct HudHooks {
  /// An ability's button holds the island's pending confirmation.
  static inline bool (*abilityConfirmPending)() = nullptr;
  /// Drops the island's pending confirmation, whoever holds it.
  static inline void (*dropConfirm)() = nullptr;
};

}  // namespace skerwind
