#pragma once

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace skerwind {

/// How the credits' texts line up.
enum class CreditsAlign { Left, Center, Right };

/// What the menus do for the rest of the game. The menus stand above it, and the rest never calls
/// them: each of these is filled in by its menu's file as the program starts, and stays empty in a
/// program built without the menus.
struct MenuHooks {
  /// The settings, over a background of that opacity.
  static inline void (*openSettings)(float backgroundAlpha) = nullptr;
  /// The inventory of upgrades, with nothing chosen.
  static inline void (*openInventory)() = nullptr;
  /// The credits' roll from the bottom, its texts aligned and coloured so; `creditsComplete` when
  /// it has passed the top.
  static inline void (*rollCredits)(CreditsAlign align, Color color) = nullptr;
  /// Hides the roll.
  static inline void (*cancelCredits)() = nullptr;
  static inline Event<> creditsComplete;
};

}  // namespace skerwind
