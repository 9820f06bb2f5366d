#pragma once

#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/uikit/menus/generated_menu.h"

namespace engine {
class RectTransform;
}

namespace skerwind {

class IUIVisibility;
class IslandGameplayManager;
class IslandViewfinder;
class LevelNode;
class LevelPauser;

/// The menu of a paused level. It follows the level's pauser: pausing opens it and resuming closes
/// it. Besides resuming it leaves the level in the ways that the campaign's rules allow: restart,
/// back to the map, abandon (after a question), or out to the main menu.
class PauseMenu : public GeneratedMenu,
                  public IslandUIManager::IAwake,
                  public LevelHooks::ISetupIsland,
                  public LevelHooks::IWipeIsland {
 public:
  REFLECT(PauseMenu, GeneratedMenu);

  void OnAwake(Ref<IslandUIManager> hub) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnPauseChanged(bool paused);

  void Initialize() override;
  void OpenMenu() override;
  void CloseMenu() override;
  void OnGainedFocus() override;
  void OnLostFocus() override;
  void Update() override;
  /// Resumes the level, which closes the menu.
  bool HandleBackButton() override;
  void ClearWidgets() override;

  bool Resume();
  /// Asks first; OK abandons the level.
  bool AbandonLevelConfirm();
  bool AllowRestart() const;
  bool AllowSafeExit() const;
  bool AllowAbandon() const;
  bool AllowExitToMainMenu() const { return blockExitToMap; }

  /// The island's view fits this while the menu is open.
  Ref<RectTransform> viewfinderTrans;
  /// Optional; its children go with the menu's rows.
  Ref<Transform> debugWidgetContainer;

  bool allowReplays = false;    ///< The campaign lets levels be restarted, or left for the map.
  bool blockExitToMap = false;  ///< The campaign's first level, never played yet.

 private:
  bool InLoadout() const;
  Ref<LevelNode> Level() const;

  Ref<IslandUIManager> manager;
  Ref<IslandGameplayManager> gameplayManager;
  Ref<IslandViewfinder> viewfinder;
  Ref<LevelPauser> levelPauser;
  Ref<IUIVisibility> visibility;
};

}  // namespace skerwind
