#pragma once

#include <functional>
#include <string>
#include <vector>

namespace skerwind {

/// Where a developer command is offered: a set of flags.
enum class DebugSettingLocation : int { Campaign = 1, Level = 2, MainMenu = 4, All = -1 };

/// The developer commands that the game's parts offer to the developer settings, each under a
/// label and for the places where it makes sense. The settings menu of this build lists none of
/// them; the lab and the tests find them here by label.
namespace DebugSettings {

struct Setting {
  std::string name;
  std::string chineseName;
  DebugSettingLocation location = DebugSettingLocation::All;
  std::function<void()> action;
};

/// Offers `action` under `name`; returns true, so that a file can register at its start.
bool Register(std::string name, std::string chineseName, DebugSettingLocation location,
              std::function<void()> action);
const std::vector<Setting>& All();
/// The commands offered at `location`.
std::vector<const Setting*> At(DebugSettingLocation location);
/// Runs the command of that label; false when there is none.
bool Run(std::string_view name);

}  // namespace DebugSettings

}  // namespace skerwind
