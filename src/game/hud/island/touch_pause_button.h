#pragma once

#include "engine/core/component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/hud/island/island_ui_manager.h"

namespace skerwind {

class LevelPauser;
class UserSettings;

/// The pause button of touch play.
class TouchPauseButton : public Component, public IslandUIManager::IAwake {
 public:
  REFLECT(TouchPauseButton, Component);

  void OnAwake(Ref<IslandUIManager> hub) override;
  /// Bound to the button: pauses the level with the interface's sound.
  void HandlePauseButton();

  Ref<LevelPauser> pauser;
};

/// Shows its object only where touch is the way to play: on a touchscreen device, or where the
/// player has chosen touch as the cursor behaviour.
class TouchPauseButtonVisibility : public Component, public IGameSetup {
 public:
  REFLECT(TouchPauseButtonVisibility, Component);

  void OnGameAwake() override;
  void UpdateVisibility();
  void OnDestroy() override;

 private:
  void OnSettingsUpdated(UserSettings&) { UpdateVisibility(); }
};

}  // namespace skerwind
