/*
 * Builds the rows of the pause screen and ties its opening and closing to the level's pauser.
 * OnAwake subscribes to the pauser's change event, so Resume and the back button merely ask the
 * pauser to change state, and OpenMenu or CloseMenu follows from OnPauseChanged. OnSetup reads two
 * flags from the island's level node, and the Allow methods combine them with the loadout state to
 * choose which ways out are offered. Gaining and losing focus steer the pauser's unpauseByButton
 * flag, so that a menu standing above this one can be closed without also resuming the level.
 */
#include "game/menus/pause/pause_menu.h"

#include "engine/canvas/rect_transform.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/scene/transform_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/states/state.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/settings/user_settings_menu.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/platform.h"
#include "game/profile/controls/controls_gamepad_menu.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/PAUSE/RESUME"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/SETTINGS"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Settings"},
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/RESTART"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/Restart"},
    {engine::RequireContent::Kind::Text, "UI/PAUSE/EXIT_LEVEL"},
    {engine::RequireContent::Kind::Text, "UI/PAUSE/ABANDON_LEVEL"},
    {engine::RequireContent::Kind::Text, "UI/CAMPAIGN/EXIT_MAIN"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/MainMenu"},
    {engine::RequireContent::Kind::Text, "UI/PAUSE/ABANDON_WARNING/TITLE"},
    {engine::RequireContent::Kind::Text, "UI/PAUSE/ABANDON_WARNING/MESSAGE"}};
}  // namespace

namespace skerwind {

DECLARE(PauseMenu) { FIELDS(viewfinderTrans, debugWidgetContainer); }

// OnAwake calls MaybeInitialize before it assigns manager and gameplayManager. The rows therefore
// capture this and read those members when pressed; copying them here could capture empty
// references. The visibility conditions are passed as callbacks for a like reason, as the flags
// behind them change with each island.
void PauseMenu::Initialize() {
  GeneratedMenu::Initialize();
  visibility = GetComponent<IUIVisibility>();
  AddButton("UI/PAUSE/RESUME", {this, &Self::Resume});
  AddButton("UI/COMMON/SETTINGS", {this,
                                   [this] {
                                     // Settings open on top while this menu stays open, so just
                                     // its panel is hidden. OnGainedFocus shows the panel again
                                     // once focus comes back.
                                     UserSettingsMenu::Open(manager);
                                     if (visibility) visibility->SetVisible(false);
                                     return true;
                                   }})
      ->SetSuccessAudio("UI/Menu/Settings");
  AddButton(ControlsGamepadMenu::GetTitleLocTerm(), {this,
                                                     [] {
                                                       ControlsGamepadMenu::Open(true);
                                                       return true;
                                                     }})
      ->SetVisibilityCallback([] { return !Platform::Is(EPlatform::PC); });
  AddButton("UI/GAMEPLAY/RESTART", {this,
                                    [this] {
                                      if (gameplayManager && gameplayManager->levelLeaver)
                                        gameplayManager->levelLeaver->ReplayLevel();
                                      return true;
                                    }})
      ->SetSuccessAudio("UI/InGame/Restart")
      .SetVisibilityCallback({this, &Self::AllowRestart});
  // While there is a level node, this row and the abandon row exclude each other, because
  // AllowAbandon is false wherever AllowSafeExit is true. With blockExitToMap set, neither shows
  // and the main menu row takes their place.
  AddButton("UI/PAUSE/EXIT_LEVEL", {this,
                                    [this] {
                                      if (gameplayManager && gameplayManager->levelLeaver)
                                        gameplayManager->levelLeaver->ExitLevel();
                                      return true;
                                    }})
      ->SetSuccessAudio(SoundID::exitLevel)
      .SetVisibilityCallback({this, &Self::AllowSafeExit});
  AddButton("UI/PAUSE/ABANDON_LEVEL", {this, &Self::AbandonLevelConfirm})
      ->SetVisibilityCallback({this, &Self::AllowAbandon});
  AddButton("UI/CAMPAIGN/EXIT_MAIN", {this,
                                      [this] {
                                        if (gameplayManager && gameplayManager->levelLeaver)
                                          gameplayManager->levelLeaver->ExitToMainMenu();
                                        return true;
                                      }})
      ->SetSuccessAudio("UI/InGame/MainMenu")
      .SetVisibilityCallback({this, &Self::AllowExitToMainMenu});
}

void PauseMenu::ClearWidgets() {
  GeneratedMenu::ClearWidgets();
  if (debugWidgetContainer) DestroyChildren(debugWidgetContainer);
}

void PauseMenu::OnAwake(Ref<IslandUIManager> hub) {
  MaybeInitialize();
  sceneObject->SetActive(false);
  manager = hub;
  gameplayManager = hub->gameplayManager();
  viewfinder = hub->islandViewfinder();
  levelPauser = gameplayManager ? gameplayManager->levelPauser : Ref<LevelPauser>();
  // The event has to reach this menu while its object is switched off, since OpenMenu is what
  // switches it on. Without a pauser nothing is subscribed, and pausing does not open the menu.
  if (levelPauser) levelPauser->onPauseChanged.Add(this, &Self::OnPauseChanged);
}

void PauseMenu::OnSetup(Ref<Island> island) {
  if (visibility) visibility->SetVisible(false, true);
  // Both flags are reset before the early return, so an island without a level node does not keep
  // the rules of the one before it.
  allowReplays = false;
  blockExitToMap = false;
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  if (!node) return;
  const Ref<Campaign> campaign = node->GetCampaign();
  if (campaign && campaign->CampaignSave())
    allowReplays = campaign->CampaignSave()->prefs.allowReplays;
  // Holds for a start node that has not been played. Once it has been played the flag stays false,
  // and the map becomes reachable under the usual rules.
  blockExitToMap = node->IsStart() && !node->IsPlayed();
}

void PauseMenu::OnWipe(Ref<Island>) {
  if (visibility) visibility->SetVisible(false, true);
  allowReplays = false;
  blockExitToMap = false;
}

void PauseMenu::OnPauseChanged(bool paused) {
  const BasePlatformManager* platform = BasePlatformManager::Instance();
  // While the platform shows a message, a change of pause in either direction leaves the menu as
  // it was.
  if (platform && platform->IsShowingMessage()) return;
  // A level played without the game's menus around it has no stack to open on.
  if (!UIManager::Instance()) return;
  if (paused) {
    OpenMenu();
  } else {
    CloseMenu();
  }
}

// The object is activated first, since OnAwake left it switched off. The viewfinder push must be
// paired with the removal in CloseMenu.
void PauseMenu::OpenMenu() {
  sceneObject->SetActive(true);
  if (visibility) visibility->SetVisible(true);
  if (viewfinder && viewfinderTrans) viewfinder->Push(viewfinderTrans);
  GeneratedMenu::OpenMenu();
}

void PauseMenu::CloseMenu() {
  // A resume can arrive when the menu never opened; without this check the viewfinder entry would
  // be removed without having been pushed.
  if (!IsOpen()) return;
  GeneratedMenu::CloseMenu();
  // Set outright, whatever the last focus change left, so a false value from OnLostFocus does not
  // outlive the menu.
  if (levelPauser) levelPauser->unpauseByButton = true;
  if (viewfinder && viewfinderTrans) viewfinder->Remove(viewfinderTrans);
  if (visibility) visibility->SetVisible(false);
}

void PauseMenu::OnGainedFocus() {
  GeneratedMenu::OnGainedFocus();
  if (visibility) visibility->SetVisible(true);
}

// Raises the flag again after OnLostFocus has lowered it, one frame late on purpose. If settings
// close in frame 100 and focus returns in that frame, the flag stays false through 100 and becomes
// true in 101.
void PauseMenu::Update() {
  GeneratedMenu::Update();
  // The key that closed what stood above is not also taken as the wish to resume.
  if (levelPauser && IsFocussed() && !gainedFocusTime.IsThisFrame())
    levelPauser->unpauseByButton = true;
}

// IsOpen tells the two causes apart: focus lost to something above leaves the menu open and gives
// false, while focus lost by closing gives true.
void PauseMenu::OnLostFocus() {
  GeneratedMenu::OnLostFocus();
  // Escape on a question or on the settings above closes them, not the pause.
  if (levelPauser) levelPauser->unpauseByButton = !IsOpen();
}

bool PauseMenu::HandleBackButton() {
  Resume();
  return true;
}

// Does not close the menu itself. The pauser's change event brings OnPauseChanged, which calls
// CloseMenu, so the menu and the pause state cannot part ways here.
bool PauseMenu::Resume() {
  if (levelPauser) levelPauser->SetPause(false, true);
  return true;
}

// Returns as soon as the question is up; the level is left only from the OK callback.
bool PauseMenu::AbandonLevelConfirm() {
  ModalOverlay::GetInstance()
      ->Initialize("UI/PAUSE/ABANDON_WARNING/TITLE", "UI/PAUSE/ABANDON_WARNING/MESSAGE", true)
      .AddOKButton({this,
                    [this] {
                      if (gameplayManager && gameplayManager->levelLeaver)
                        gameplayManager->levelLeaver->AbandonLevel();
                      return true;
                    }})
      ->SetSuccessAudio("UI/InGame/MainMenu");
  return true;
}

// Empty without a gameplay manager or an island. AllowSafeExit and AllowAbandon read an empty
// result as a level without campaign rules and return true.
Ref<LevelNode> PauseMenu::Level() const {
  if (!gameplayManager || !gameplayManager->island()) return {};
  return gameplayManager->island()->levelNode;
}

bool PauseMenu::InLoadout() const {
  return gameplayManager && gameplayManager->states && gameplayManager->states->loadout &&
         gameplayManager->states->loadout->IsActive();
}

bool PauseMenu::AllowRestart() const { return allowReplays && !InLoadout(); }

bool PauseMenu::AllowSafeExit() const {
  if (!Level()) return true;
  // The loadout opens the way to the map even in a campaign without replays, but blockExitToMap
  // overrules both reasons.
  if (InLoadout() || allowReplays) return !blockExitToMap;
  return false;
}

bool PauseMenu::AllowAbandon() const {
  const Ref<LevelNode> node = Level();
  if (!node) return true;
  // blockExitToMap needs its own test, because it is one of the reasons for AllowSafeExit to be
  // false. Example: with both flags false and the loadout over, AllowSafeExit is false and the
  // abandon row shows.
  if (AllowSafeExit() || blockExitToMap) return false;
  const Ref<Campaign> campaign = node->GetCampaign();
  // The campaign's end level cannot be abandoned. At this point replays are off and the loadout is
  // over, so there the restart, exit, abandon and main menu rows are all hidden.
  return !(campaign && campaign->EndLevel() == node);
}

}  // namespace skerwind
