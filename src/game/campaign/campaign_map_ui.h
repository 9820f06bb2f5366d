#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_prefs.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/input_map_action_reference.h"
#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"

namespace skerwind {

class Campaign;
class CampaignCameraController;
class CampaignMapButtons;
class CampaignMapGameOverHeader;
class CampaignMapLevelNodes;
class CampaignMapNextTurnDisplay;
class CampaignMapOptions;
class CampaignMapUpgradesDisplay;
class Frontier;
class ICampaignShop;
class ICampaignShopProxy;
class IUIVisibility;
class IslandGenerator;
class LevelLink;
class LevelNode;
class UIClickable;
class VictoryStatsUIWrapper;

/// The campaign map's screen, the menu shown while a campaign is open and no island is played:
/// the scrolling map of levels, the next-turn button with its warnings, the options and the
/// header at the campaign's end. It runs the turns, and tells the player what a level changed.
/// While one of its routines animates, it blocks input.
class CampaignMapUI : public UIMenu,
                      public IGameSetup,
                      public CampaignManager::INewCampaign,
                      public CampaignManager::IExitCampaign {
 public:
  REFLECT(CampaignMapUI, UIMenu);

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnCampaignExit(CampaignManager& manager, Campaign& campaign) override;
  /// Entering the map after a level shows what the level changed.
  void OnEnable() override;
  /// Leaving while a routine runs leaves nothing half done.
  void OnDisable() override;
  void Update() override;

  void SetBlockingInput(bool value) override;
  void OpenMenu() override;
  void OnGainedFocus() override;
  void OnLostFocus() override;
  Ref<IUINavigable> GetDefaultNavigable() override;

  /// Every level-node click, first.
  void AnyMapClick();
  /// A level-node click when no commander can fight this turn.
  void NoCommandsAvailablePrompt();
  /// False when the campaign has no checkpoint at all; otherwise goes back to it, asking first
  /// with `showConfirmPrompt`, after at least `minSeekTime` seconds on the checkpoint's level.
  bool ReloadCheckpoint(bool showConfirmPrompt, float minSeekTime);
  void SetNextTurnVisible(bool visible);
  void Options();
  void OpenUpgradesMenu();
  /// Seeks to the level that the focus reached, as the level nodes do, unless that would leave it,
  /// or the islands that the last result unlocked with it, under the buttons at the foot.
  void SeekToFocused(const Ref<LevelNode>& level);
  bool CanOpenUpgradesMenu() const;
  /// Hidden only for a lost campaign.
  bool CanShowNextTurnButton() const;
  /// A turn can end once a commander has fought in it, and not while a result is shown.
  bool ShouldEnableNextTurnButton() const;
  void HandleNextTurnButton();
  /// Posts the sound only while the map has the focus.
  void PlayIfVisible(SoundEventReference id);
  /// For the developer's console: a next turn on the one map screen.
  static void DbgNextTurn();
  /// For the developer's console: the button ends a turn even before any commander has fought.
  static inline bool alwaysAllowNextTurn = false;

  /// The turn ends: the frontier moves, and the map shows what it took.
  void NextTurn();
  void LevelComplete();
  void WonGame();
  void GameOver(GameOverReason reason);

  /// The level that holds the campaign's current checkpoint, if any.
  static Ref<LevelNode> CheckpointLevel(const Campaign& campaign);
  Ref<Campaign> GetCampaign() const { return campaign; }

  Ref<CampaignMapOptions> optionsMenu;
  Ref<CampaignCameraController> cameraController;
  Ref<CampaignMapGameOverHeader> gameOverHeader;
  Ref<VictoryStatsUIWrapper> stats;
  Ref<CampaignMapLevelNodes> nodes;
  /// The campaign's way to the upgrade shop; without one, the one above the screen.
  Ref<ICampaignShopProxy> upgradesProxy;
  Ref<UIClickable> upgradesClickable;
  Ref<UIClickable> nextTurnClickable;
  Ref<UIClickable> optionsButton;
  Ref<UIClickable> leftTabClickable;
  Ref<UIClickable> rightTabClickable;
  Ref<Transform> coinTransform;  ///< Where the coin bank sits on the map.
  Ref<CampaignMapButtons> buttons;
  Ref<CampaignMapNextTurnDisplay> nextTurnDisplay;
  Ref<CampaignMapUpgradesDisplay> upgradesDisplay;

  InputMapActionReference pauseButtonActionID{"Pause"};
  InputMapActionReference unpauseButtonActionID{"Unpause"};
  SoundEventReference cloudUncoverId = "UI/Map/MoveCloud";
  SoundEventReference frontierMoveAudio = "UI/Map/LineMove";
  SoundEventReference frontierPredictMoveAudio = "UI/Map/EnglishLineMove";
  SoundEventReference heroDeadAudioId = "Mus/LostTroop";

  /// Raised by the game-over and won-game entries.
  Event<GameOverReason> onGameOver;
  /// The spinning icons of the next-turn displays.
  static inline std::vector<Ref<Transform>> nextTurnRotators;

 private:
  enum class Running { Nothing, LevelComplete, NextTurn, Other };

  Routine<> NextTurnRotate();
  Routine<> NextTurnRoutine(float initialDelay);
  /// Whether a way from the end level through the levels beyond the frontier reaches one that
  /// can be played; spread over frames.
  Routine<> SearchForWayOut(std::shared_ptr<bool> trapped);
  Routine<> LevelCompleteRoutine(Ref<LevelNode> lastLevel);
  Routine<> GameOverRoutine(GameOverReason reason);
  Routine<> WonGameRoutine(Ref<LevelNode> lastLevel);
  Routine<> ConfirmReloadCheckpointRoutine(bool showConfirmPrompt, float minSeekTime);
  void LevelCompleteExceptionRecovery();
  /// Keeps the buttons at the foot of the screen, and the map's own area, just above the shop's
  /// strip, whatever the size of the screen and of either interface.
  void StandButtonsOnTheStrip();
  /// Moves the won buttons out from under the statistics, where the two would meet.
  void KeepWonButtonsClearOfTheStats();
  /// Widens the camera's scroll beyond the rightmost island in sight by what the buttons at the
  /// foot cover, so that any island can be brought out from under them.
  void LetTheMapScrollPastTheButtons();
  /// Where the camera should stand for `levels` to show whole and clear of the buttons at the
  /// foot, as near `position` as it can; `position` itself when none of them lies under the
  /// buttons there, or when no place in the scroll shows them all so.
  float ClearOfTheButtons(float position, const std::vector<Ref<LevelNode>>& levels) const;
  /// Shows on every island the raider kinds that the campaign has newly met.
  void UpdateEnemies();
  /// Tells the level's animator that the result unlocks it, or has done.
  static void SetUnlock(const Ref<LevelNode>& level, bool value);
  /// The level of the result shown marks itself played, with the sound of how its visit ended,
  /// once a result.
  void TellResult();
  /// The unlocks of the last result, all at once.
  void FinishPendingUnlocks();
  void RefreshNextTurnButton();
  void ResetRotators();
  /// The upgrade shop, when the game has one.
  Ref<ICampaignShop> Shop() const;
  void OnUpgradesClosed();
  void HandlePause();
  void HandleUnpause();

  Ref<Campaign> campaign;
  Ref<Frontier> frontier;
  Ref<IslandGenerator> islandGenerator;
  std::optional<std::vector<Ref<LevelNode>>> levelNodeStack;
  std::vector<std::shared_ptr<LevelLink>> linkList;
  /// The islands that the last result unlocked, kept out from under the buttons.
  std::vector<Ref<LevelNode>> resultUnlocks;
  /// The level whose result is shown and has not yet marked it played.
  Ref<LevelNode> untoldResult;
  Ref<IUIVisibility> optionsButtonVisibility;
  /// The camera's scroll past the rightmost island as the scene sets it: the least, for a desktop.
  std::optional<float> leastBorderFront;
  Running running = Running::Nothing;
};

}  // namespace skerwind
