/*
 * Sends the player back to the title screen when an enabled menu finds no signed-in main user,
 * checking once on enabling and then listening for the user's loss.
 */
#include "game/platform/glue/active_user_menu_forcer.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/glue/core_platform_utils.h"

namespace skerwind {

DECLARE(ActiveUserMenuForcer) {}

void ActiveUserMenuForcer::OnEnable() {
  PlatformEvents::OnMainUserStateEvent.Add(this, &ActiveUserMenuForcer::OnMainUserState);
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  // The event tells only of changes, so a user who is already missing has to be looked for here.
  if (manager && !manager->MainUserSignedIn() && !CorePlatformUtils::IsTitleScreenActive()) {
    CorePlatformUtils::ForcePrimUserOut();
  }
}

void ActiveUserMenuForcer::OnDisable() {
  PlatformEvents::OnMainUserStateEvent.Remove(this, &ActiveUserMenuForcer::OnMainUserState);
}

void ActiveUserMenuForcer::OnMainUserState(bool joined) {
  if (!joined) CorePlatformUtils::ForcePrimUserOut();
}

}  // namespace skerwind
