#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/records/shared.h"

namespace skerwind {

class LevelState;

/// Lets the developer console name a level of the current campaign by its displayed name.
class LevelStateParameterProcessor {
 public:
  /// The level's name in the player's language, without what `ConsoleStatus::Typeable` drops.
  static std::string GetDisplayName(const LevelState& level);
  /// In level order, the display names of the current campaign that begin with `typed`.
  static std::vector<std::string> GetSuggestions(std::string_view typed, size_t maxCount);
  /// The first level of the current campaign so named, or none.
  static Shared<LevelState> ConvertString(std::string_view text);
};

}  // namespace skerwind
