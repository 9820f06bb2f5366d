#include "game/devtools/developer_run.h"

#include <algorithm>

#include "engine/content/scenes.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/gizmo_view.h"
#include "game/devtools/console/dev_console_view.h"
#include "game/devtools/developer_keys.h"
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

void DeveloperRun::Start() {
  // Once a run: a world made afresh, as each of the lab's sessions is, gets its own tools.
  static Ref<DeveloperKeys> keys;
  if (keys) return;
  DevConsoleView::Start();
  keys = SceneObject::Create("Developer Keys")->AddComponent<DeveloperKeys>();
  // A developer scene is there to be looked at through its gizmos.
  if (SceneName()) GizmoView::SetOn(true);
}

}  // namespace skerwind
