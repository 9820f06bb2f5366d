/*
 * Follows the messenger's change event and raises the platform pause only when the resulting state
 * flips.
 */
#include "game/platform/managers/system_message_pause.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/messages/platform_system_messenger.h"

namespace skerwind {

void SystemMessagePause::OnCreate() {
  PlatformSystemMessenger::OnMessageChange.Add(this, &SystemMessagePause::SetGUIActive);
}

void SystemMessagePause::OnDestroy() {
  // The event is static and outlives this component, so the handler must come out here.
  PlatformSystemMessenger::OnMessageChange.Remove(this, &SystemMessagePause::SetGUIActive);
}

void SystemMessagePause::SetGUIActive(bool value) {
  // The manager is asked only when value is false.
  const bool active = value || GetComponent<BasePlatformManager>()->IsShowingMessage();
  // guiActive is stored before the event is raised, so handlers already read the new state.
  if (std::exchange(guiActive, active) != active) PlatformEvents::PlatformGamePause(active);
}

}  // namespace skerwind
