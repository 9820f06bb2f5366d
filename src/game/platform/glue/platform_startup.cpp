/*
 * Runs the platform's setup on creation, then checks in each update until loading is possible and
 * requests the profile once.
 */
#include "game/platform/glue/platform_startup.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/core/core_platform_setup.h"
#include "game/profile/profile.h"

namespace skerwind {

DECLARE(PlatformStartup) {}

void PlatformStartup::OnCreate() { CorePlatformSetup::Setup(); }

void PlatformStartup::Update() {
  if (profileRequested || !BasePlatformManager::Initialized()) return;
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager || manager->IsLoadBlocked()) return;
  // Later updates stop at this flag, even if loading is blocked and freed again.
  profileRequested = true;
  Profile::ReloadProfile();
}

}  // namespace skerwind
