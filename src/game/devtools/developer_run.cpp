#include "game/devtools/developer_run.h"

#include <algorithm>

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

void DeveloperRun::Start() {
  static bool started = false;
  if (started) return;
  started = true;
  DevConsoleView::Start();
  SceneObject::Create("Developer Keys")->AddComponent<DeveloperKeys>();
  // A developer scene is there to be looked at through its gizmos.
  if (SceneName()) GizmoView::SetOn(true);
}

}  // namespace skerwind
