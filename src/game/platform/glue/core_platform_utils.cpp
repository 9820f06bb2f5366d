#include "game/platform/glue/core_platform_utils.h"

#include "game/gameflow/states/stack.h"
#include "game/platform/core/base_platform_manager.h"

namespace skerwind::CorePlatformUtils {
namespace {

Ref<State> TitleState() { return Stack::Instance()->stateMeta->Children().at(0); }

}  // namespace

bool ForcePrimUserOut() {
  if (BasePlatformManager* manager = BasePlatformManager::Instance()) manager->ClearMainUser();
  onForcePrimUserOut();
  Stack::Instance()->stateMeta->SetActiveTrue();
  TitleState()->SetActiveTrue();
  return true;
}

bool DynamicUsers() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  return manager && manager->DynamicUsers();
}

bool IsTitleScreenActive() { return TitleState()->IsActive(); }

}  // namespace skerwind::CorePlatformUtils
