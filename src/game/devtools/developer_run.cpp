#include "game/devtools/developer_run.h"

#include <algorithm>

#include "engine/content/scenes.h"
#include "game/gameflow/boot/application_environment_init.h"

namespace skerwind {

bool DeveloperRun::IsOn() {
  return std::ranges::count(ApplicationEnvironmentInit::CommandLine(), "--dev") > 0;
}

std::optional<std::string> DeveloperRun::SceneName() {
  const auto& words = ApplicationEnvironmentInit::CommandLine();
  const auto found = std::ranges::find(words, "--scene");
  if (found == words.end() || std::next(found) == words.end()) return std::nullopt;
  return *std::next(found);
}

bool DeveloperRun::IsScene(std::string_view name) {
  return std::ranges::find(kScenes, name) != std::end(kScenes);
}

void DeveloperRun::OpenScene(std::string_view name) {
  Scenes::Load(name);
  // Its menu system is in the scene; the shop's scene comes after it, as in the game.
  if (name == "UpgradesTestbed") Scenes::Load("Upgrades");
}

}  // namespace skerwind
