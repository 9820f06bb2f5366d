#pragma once

#include <string>
#include <string_view>

#include "game/prelude.h"

namespace skerwind {

/// What the kit's dialog box does for the rest of the game. The kit's widgets and dialogs stand
/// above it, and the rest never calls them: this is filled in by the dialog's file as the program
/// starts, and stays empty in a program built without them.
struct DialogHooks {
  /// Opens a dialog titled with what `titleTerm` translates to, saying `message` as it stands,
  /// with an OK button; false, with nothing shown, while the dialogs are not ready.
  static inline bool (*showMessage)(std::string_view titleTerm,
                                    const std::string& message) = nullptr;
};

}  // namespace skerwind
