#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/uikit/menus/generated_menu.h"

namespace skerwind {

/// The menu that would list the developer settings, and the button that would open it. Both are
/// in place and empty in this build: the settings run from the developer console.
class DebugSettingsMenu : public GeneratedMenu {
 public:
  REFLECT(DebugSettingsMenu, GeneratedMenu);
  void Initialize() override {}
};

class DebugUiButton : public engine::Component {
 public:
  REFLECT(DebugUiButton, engine::Component);
  void OpenMenu() {}
};

}  // namespace skerwind
