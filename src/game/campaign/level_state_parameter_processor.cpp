#include "game/campaign/level_state_parameter_processor.h"

#include "game/campaign/level_state.h"
#include "game/devtools/console_status.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

std::string LevelStateParameterProcessor::GetDisplayName(const LevelState& level) {
  return ConsoleStatus::Typeable(level.DbgName());
}

std::vector<std::string> LevelStateParameterProcessor::GetSuggestions(std::string_view typed,
                                                                      size_t maxCount) {
  std::vector<std::string> names;
  if (!Profile::campaign) return names;
  for (const Shared<LevelState>& level : Profile::campaign->levelStates) {
    std::string name = GetDisplayName(*level);
    if (ConsoleStatus::StartsWith(name, typed)) names.push_back(std::move(name));
  }
  return names;
}

Shared<LevelState> LevelStateParameterProcessor::ConvertString(std::string_view text) {
  if (!Profile::campaign) return nullptr;
  for (const Shared<LevelState>& level : Profile::campaign->levelStates) {
    if (ConsoleStatus::Equals(GetDisplayName(*level), text)) return level;
  }
  return nullptr;
}

}  // namespace skerwind
