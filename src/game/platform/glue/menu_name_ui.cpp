/*
 * Fills the labels below the object with the main user's name and switches their visibility.
 * Labels and visibility are looked up once on creation, and each enabling then chooses between
 * Show and Hide.
 */
#include "game/platform/glue/menu_name_ui.h"

#include "engine/canvas/text/text.h"
#include "engine/core/log.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/render/canvas/ui_visibility.h"

namespace skerwind {

DECLARE(MenuNameUI) { OPERATIONS(Show, Hide); }

void MenuNameUI::OnCreate() {
  visibility = GetComponent<IUIVisibility>();
  if (visibility) {
    visibility->SetVisible(false, true);
  } else {
    Log::Error("[CorePlatform] the user's name on '{}' has no visibility to show it with",
               sceneObject->Name());
  }
  // Inactive labels are gathered too, so that they hold the name if they are switched on later.
  tags = GetComponentsInChildren<Text>(Inactive::Include);
}

void MenuNameUI::OnEnable() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager || !BasePlatformManager::Initialized()) return;
  // An id below 0 means that there is no main user.
  manager->MainUserID() < 0 ? Hide() : Show();
}

void MenuNameUI::Show() {
  if (visibility) visibility->SetVisible(true, false);
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  for (const Ref<Text>& tag : tags) tag->SetText(manager ? manager->GetUserName() : "");
}

void MenuNameUI::Hide() {
  if (visibility) visibility->SetVisible(false, false);
}

}  // namespace skerwind
