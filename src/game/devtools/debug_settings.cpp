/*
 * Keeps the developer commands in one list, in the order of their registration, which At filters
 * by place and Run searches by label.
 */
#include "game/devtools/debug_settings.h"

#include <utility>

namespace skerwind::DebugSettings {

namespace {

// The list is built at first use, so other files can register from their static initialisers in
// whatever order those run.
std::vector<Setting>& Settings() {
  static std::vector<Setting> settings;
  return settings;
}

}  // namespace

bool Register(std::string name, std::string chineseName, DebugSettingLocation location,
              std::function<void()> action) {
  Settings().push_back({std::move(name), std::move(chineseName), location, std::move(action)});
  return true;
}

const std::vector<Setting>& All() { return Settings(); }

// The pointers lead into the list itself and hold only until the next Register, which may move its
// elements.
std::vector<const Setting*> At(DebugSettingLocation location) {
  std::vector<const Setting*> found;
  // One shared flag is enough. All is -1, with every bit set, so it meets any place that is not
  // zero.
  for (const Setting& setting : Settings())
    if ((static_cast<int>(setting.location) & static_cast<int>(location)) != 0)
      found.push_back(&setting);
  return found;
}

bool Run(std::string_view name) {
  for (const Setting& setting : Settings()) {
    // An entry without an action is passed over, so a later one of the same name can still run;
    // the first with an action wins.
    if (setting.name != name || !setting.action) continue;
    setting.action();
    return true;
  }
  return false;
}

}  // namespace skerwind::DebugSettings
