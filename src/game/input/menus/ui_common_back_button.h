#pragma once

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/prelude.h"

namespace skerwind {

class IUIVisibility;
class UIManager;
class UIMenu;

/// The on-screen back button that all menus share. It shows while the active menu wants one.
class UICommonBackButton : public Component {
 public:
  REFLECT(UICommonBackButton, Component);

  /// Content binds it to the button's click.
  void HandleClick();

  void OnCreate() override;
  void OnDestroy() override;

  Ref<UIManager> manager;

 private:
  void OnActiveMenuChanged(Ref<UIMenu> menu);
  void OnControllerTypeChanged(ControllerType) { Refresh(); }
  void Refresh();

  Ref<IUIVisibility> visibility;
};

}  // namespace skerwind
