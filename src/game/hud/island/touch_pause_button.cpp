/*
 * Pauses the level from an on-screen button, and separately shows or hides an object by whether
 * touch is in use, checking again when the platform or the settings change.
 */
#include "game/hud/island/touch_pause_button.h"

#include "engine/core/scene_object.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/platform/device/platform.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"

namespace skerwind {

DECLARE(TouchPauseButton) { OPERATIONS(HandlePauseButton); }
DECLARE(TouchPauseButtonVisibility) {}

void TouchPauseButton::OnAwake(Ref<IslandUIManager> hub) {
  const Ref<IslandGameplayManager> manager = hub ? hub->gameplayManager() : nullptr;
  // Stays empty when the hub or its manager is missing, and a press then does nothing.
  pauser = manager ? manager->levelPauser : Ref<LevelPauser>();
}

void TouchPauseButton::HandlePauseButton() {
  if (pauser) pauser->SetPause(true, true);
}

void TouchPauseButtonVisibility::OnGameAwake() {
  Platform::onPlatformUpdated.Add(this, &TouchPauseButtonVisibility::UpdateVisibility);
  UserSettings::onUpdated.Add(this, &TouchPauseButtonVisibility::OnSettingsUpdated);
  // The first state is set by hand, since the events report only later updates.
  UpdateVisibility();
}

void TouchPauseButtonVisibility::UpdateVisibility() {
  // While no settings are loaded, the platform alone decides.
  const Shared<UserSettings> settings = Profile::userSettings;
  const bool touch =
      Platform::Is(EPlatform::Touchscreen) ||
      (settings && settings->GetCursorBehaviour() == UserSettings::CursorBehaviour::Touch);
  sceneObject->SetActive(touch);
}

void TouchPauseButtonVisibility::OnDestroy() {
  Platform::onPlatformUpdated.Remove(this, &TouchPauseButtonVisibility::UpdateVisibility);
  UserSettings::onUpdated.RemoveAllOf(this);
}

}  // namespace skerwind
