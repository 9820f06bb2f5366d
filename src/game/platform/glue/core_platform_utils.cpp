#include "game/platform/glue/core_platform_utils.h"

#include "engine/core/log.h"
#include "game/gameflow/states/stack.h"
#include "game/platform/core/base_platform_manager.h"

namespace skerwind::CorePlatformUtils {
namespace {

/// The title screen is the first state under the meta state. A scene without the state stack (a
/// lab or test scene) has none.
Ref<State> TitleState() {
  const auto stack = Stack::Instance();
  if (!stack || !stack->stateMeta || stack->stateMeta->Children().empty()) {
    Log::Error("[CorePlatform] there is no title screen without the game's state stack");
    return {};
  }
  return stack->stateMeta->Children().front();
}

}  // namespace

bool ForcePrimUserOut() {
  if (BasePlatformManager* manager = BasePlatformManager::Instance()) manager->ClearMainUser();
  onForcePrimUserOut();
  const Ref<State> title = TitleState();
  if (!title) return true;
  Stack::Instance()->stateMeta->SetActiveTrue();
  title->SetActiveTrue();
  return true;
}

bool DynamicUsers() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  return manager && manager->DynamicUsers();
}

bool IsTitleScreenActive() {
  const Ref<State> title = TitleState();
  return title && title->IsActive();
}

}  // namespace skerwind::CorePlatformUtils
