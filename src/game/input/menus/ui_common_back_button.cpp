/*
 * Keeps one shared back button in step with the active menu. A change of active menu or of
 * controller type leads to Refresh, which asks the menu whether it wants the button. A click goes
 * to whichever menu is active at that moment, so the button holds no menu of its own.
 */
#include "game/input/menus/ui_common_back_button.h"

#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/render/canvas/ui_visibility.h"

namespace skerwind {

DECLARE(UICommonBackButton) {
  FIELDS(manager);
  OPERATIONS(HandleClick);
}

void UICommonBackButton::OnCreate() {
  if (!manager) manager = UIManager::Instance();
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  sceneObject->SetActive(false);
  manager->onActiveMenuChanged.Add(this, &Self::OnActiveMenuChanged);
  Refresh();
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
}

void UICommonBackButton::OnDestroy() {
  if (manager) manager->onActiveMenuChanged.RemoveAllOf(this);
  InputHelpers::onControllerTypeChanged.RemoveAllOf(this);
}

void UICommonBackButton::OnActiveMenuChanged(Ref<UIMenu>) { Refresh(); }

void UICommonBackButton::Refresh() {
  const Ref<UIMenu> menu = manager->ActiveMenu();
  const bool show = menu && menu->WantsBackButton();
  // An IUIVisibility component, where present, takes the change without a snap; otherwise the
  // whole object is switched on or off.
  if (visibility) {
    visibility->SetVisible(show, false);
  } else {
    sceneObject->SetActive(show);
  }
}

void UICommonBackButton::HandleClick() {
  const Ref<UIMenu> menu = manager ? manager->ActiveMenu() : nullptr;
  // With no active menu, HandleBackButton is not called and the error sound plays.
  SoundWrapper::PostEvent(menu && menu->HandleBackButton() ? SoundID::uiBack : SoundID::uiError);
}

}  // namespace skerwind
