/*
 * Flips the gizmo view at a press of F3, unless the console is open when the update runs.
 */
#include "game/devtools/developer_keys.h"

#include "engine/gfx/gizmo_view.h"
#include "engine/input/input.h"
#include "game/devtools/console_status.h"

namespace skerwind {

using namespace engine;

DECLARE(DeveloperKeys) {}

void DeveloperKeys::Update() {
  if (ConsoleStatus::IsConsoleOpen()) return;
  if (Input::KeyDown(KeyCode::F3)) GizmoView::SetOn(!GizmoView::IsOn());
}

}  // namespace skerwind
