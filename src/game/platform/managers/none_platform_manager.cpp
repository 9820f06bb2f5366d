/*
 * Does all of its setup in OnCreate: it puts a messenger, a pause component and a file storage in
 * place and then marks the platform as initialised. The inherited operations work through the
 * first and the last of these.
 */
#include "game/platform/managers/none_platform_manager.h"

#include "game/platform/core/platform_log.h"
#include "game/platform/managers/system_message_pause.h"
#include "game/platform/messages/platform_random.h"
#include "game/platform/storage/system_save_load.h"

namespace skerwind {

void NonePlatformManager::OnCreate() {
  BasePlatformManager::OnCreate();
  if (InitializedPlatformAPI()) {
    platform::Debug::LogError(
        "[CorePlatform] We're trying to initialise the 'None' platform when a platform has already "
        "been initialised... we shouldnt be doing this!");
    // storage and dialogUI stay empty on this path, so the inherited operations answer as they do
    // without them.
    return;
  }
  if (!Initialized()) {
    dialogUI = platform::Random::CreateGameBasedUI(*sceneObject);
    utils = AddComponent<NoneUtils>();
    storage = AddComponent<SystemSaveLoad>().Get();
    // Marked only once the parts above are in place, so that code which checks the marks finds
    // them.
    MarkPlatformAPIInitialized();
    SetInitialized(true);
  }
  if (!Initialized()) platform::Debug::LogError("[NonePlatform] Initialize() failed");
}

std::string NonePlatformManager::GetKey() const {
  return std::string(BaseUserInfo::kNoPlatformKey);
}

BaseUserInfo NonePlatformManager::GetUserBaseInfo() const { return {0, GetKey(), "PLAYER"}; }

// False until OnCreate has added utils.
bool NonePlatformManager::GUIActive() const { return utils && utils->GUIActive(); }

}  // namespace skerwind
