/*
 * Runs the tutorial that opens a level as a chain of coroutines. OnSetupRoutine picks the texts
 * for the input in use and creates the steps; OnEnable records the squads and where they stand,
 * then starts TutorialRoutine, which shows the title, awaits the steps in turn and calls the first
 * wave. The steps share config, and the last notice posted is remembered so that OnDisable can
 * take it down. Waits count time through dt(), which stands still while the level is paused.
 * OnWipe drops the steps and config.
 */
#include "game/hud/tutorial/start_level_tutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "engine/math/scalar.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/abilities/joystick_move_ability.h"
#include "game/input/input_helpers.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/platform/device/platform.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "TUTORIAL/GENERIC/DEFEND_HOUSES"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/TutorialCorrect"}};
}  // namespace

namespace skerwind {

DECLARE(StartLevelTutorial) {
  FIELDS(titleState, selectableState, icons, mouseConfig, touchConfig, joystickConfig,
         altJoystickConfig, titleSeconds, successAudioId);
}

namespace {

/// How long the tutorial waits between its steps, in unpaused real seconds.
constexpr float kFirstStepDelay = 0.05f;
constexpr float kAfterPass = 0.5f;
constexpr float kBeforeSelectNotice = 0.25f;
// Lets a selection prove that it lasts: SelectStep looks again after this wait and starts over if
// nothing is selected any more.
constexpr float kSettle = 0.4f;
constexpr float kAfterAim = 0.3f;
constexpr float kAfterSelectStep = 1;
// Counted from the end of the coin tease, so the notice outlasts the coins.
constexpr float kHousesShown = 2.5f;
/// How long the houses show their coins.
constexpr float kCoinTease = 2;

}  // namespace

// The hub may be null. The managers are then null too, and the code below tests them before use.
void StartLevelTutorial::OnAwake(Ref<IslandUIManager> hub) {
  uiManager = hub;
  gameplayManager = hub ? hub->gameplayManager() : nullptr;
  notifications = hub ? hub->notificationManager() : nullptr;
  // A state assigned in the data wins over the one from the level's state tree.
  if (!selectableState && gameplayManager && gameplayManager->states)
    selectableState = gameplayManager->states->Selectable;
}

Routine<> StartLevelTutorial::OnSetupRoutine(Ref<Island> island) {
  // Starts from an empty config, so no squad or spot of an earlier island is carried over;
  // OnEnable fills those in later.
  config = {};
  config.island = island;
  config.inputConfig = SelectInputConfig();
  const Ref<Campaign> campaign =
      island && island->levelNode ? island->levelNode->GetCampaign() : Ref<Campaign>();
  // The save of the island's own campaign comes first, and the profile's is used only when the
  // island leads to none. With no save at all the tutorial is played.
  const Shared<CampaignSave> save = campaign ? campaign->CampaignSave() : Profile::campaign;
  config.skipTutorial = save && save->prefs.skipTutorial;
  cameraTutorial = CameraStep();
  selectTutorial = SelectStep();
  defendHousesTutorial = DefendHousesStep();
  // The tease takes its first step when the run begins, once the coin dispenser has the island.
  if (gameplayManager && gameplayManager->coinDispenser)
    teaseCoinsRoutine = gameplayManager->coinDispenser->TeaseCoinsRoutine(kCoinTease);
  co_yield NextFrame{};
}

// Besides the routines, this lets go of the island, squads and spots held in config.
void StartLevelTutorial::OnWipe(Ref<Island>) {
  cameraTutorial = {};
  selectTutorial = {};
  teaseCoinsRoutine = {};
  defendHousesTutorial = {};
  config = {};
}

Ref<StartLevelTutorialDef> StartLevelTutorial::SelectInputConfig() const {
  // A console gets the pad's texts whatever controller type is reported.
  if (Platform::Is(EPlatform::Console) || InputHelpers::ControllerTypeIs(ControllerType::Joystick))
    return SelectJoystickConfig();
  const bool touch = Profile::userSettings && Profile::userSettings->GetCursorBehaviour() ==
                                                  UserSettings::CursorBehaviour::Touch;
  return touch ? touchConfig : mouseConfig;
}

Ref<StartLevelTutorialDef> StartLevelTutorial::SelectJoystickConfig() const {
  const bool quick = Profile::userSettings && Profile::userSettings->gamepadLayout ==
                                                  UserSettings::GamepadLayout::QuickSelect;
  return quick ? altJoystickConfig : joystickConfig;
}

void StartLevelTutorial::OnEnable() {
  const Ref<SquadSelector> selector = gameplayManager ? gameplayManager->squadSelector : nullptr;
  const std::vector<Ref<EnglishSquad>> squads =
      selector ? selector->Squads() : std::vector<Ref<EnglishSquad>>();
  // The roles come from the order of the selector's list alone: first archers, second infantry. A
  // squad that is missing stays null, and so does its spot.
  config.archerSquad = squads.size() > 0 ? squads[0] : nullptr;
  config.infantrySquad = squads.size() > 1 ? squads[1] : nullptr;
  // These are the starting places that SquadsStayed later compares with.
  config.archerNavSpot = SpotOf(config.archerSquad);
  config.infantryNavSpot = SpotOf(config.infantrySquad);
  // Only the first step is taken here; DefendHousesStep awaits the rest.
  if (teaseCoinsRoutine) teaseCoinsRoutine.Step();
  StartRoutine(TutorialRoutine());
}

float StartLevelTutorial::dt() const {
  const bool paused =
      gameplayManager && gameplayManager->levelPauser && gameplayManager->levelPauser->IsPaused();
  // Unscaled time keeps the waits the same length when the game's time scale changes, so the pause
  // has to be handled here.
  return paused ? 0 : Time::UnscaledDelta();
}

Routine<> StartLevelTutorial::Wait(float seconds) {
  float waited = 0;
  // Time is added after each frame, so a wait ends on the first frame that reaches the limit. At
  // 0.02 a frame, a wait of 0.05 takes three frames; a wait of 0 takes none.
  while (waited < seconds) {
    co_yield NextFrame{};
    waited += dt();
  }
}

Ref<IslandUINotification> StartLevelTutorial::PostMessage(
    const StartLevelTutorialDef::Notification& notification) {
  // Without a manager the steps still run, only with no notice; Close accepts the null.
  if (!notifications) return nullptr;
  const Ref<Sprite> left = icons ? icons->GetSprite(notification.icon) : nullptr;
  const Ref<Sprite> right = icons ? icons->GetSprite(notification.secondaryIcon) : nullptr;
  shownNotice = notifications->PostMessage(
      notification.messageTerm, IslandUINotification::Priority::Tutorial, left, right, false, 0);
  // The id is kept beside the handle so that OnDisable can tell whether the object still carries
  // this notice.
  shownNoticeId = shownNotice ? shownNotice->id : 0;
  return shownNotice;
}

void StartLevelTutorial::SuccessAudio() { SoundWrapper::PostEvent(successAudioId); }

// Clears the caller's handle as well, so a second Close on it does nothing.
void StartLevelTutorial::Close(Ref<IslandUINotification>& notice) {
  if (notice) notice->Close();
  if (notice == shownNotice) shownNotice = nullptr;
  notice = nullptr;
}

// Leaving early cuts the running step off before its own Close, so its notice is taken down here,
// and the title with it.
void StartLevelTutorial::OnDisable() {
  // A pooled notice may carry another's message by now.
  if (shownNotice && shownNotice->id == shownNoticeId && shownNotice->IsOpen())
    shownNotice->Close();
  shownNotice = nullptr;
  if (titleState) titleState->SetActive(false);
}

Routine<> StartLevelTutorial::TutorialRoutine() {
  if (titleState) titleState->SetActive(true);
  co_await Wait(titleSeconds);
  if (titleState) titleState->SetActive(false);
  // Skipping leaves out the steps only: the title has been shown by now, and the first wave is
  // still called below.
  if (!config.skipTutorial) {
    co_await Wait(kFirstStepDelay);
    // Awaiting consumes the routine, so a step plays once and another run needs OnSetupRoutine to
    // create it anew.
    co_await std::move(cameraTutorial);
    co_await std::move(selectTutorial);
    co_yield NextFrame{};
    co_await std::move(switchTouchTutorial);
    co_await std::move(defendHousesTutorial);
  }
  if (gameplayManager) gameplayManager->CallFirstWave();
}

Routine<> StartLevelTutorial::CameraStep() {
  const StartLevelTutorialDef::Notification turn =
      config.inputConfig ? config.inputConfig->cameraMove : StartLevelTutorialDef::Notification{};
  const StartLevelTutorialDef::Notification zoom =
      config.inputConfig ? config.inputConfig->cameraZoom : StartLevelTutorialDef::Notification{};
  const Ref<LevelCamera> camera = gameplayManager ? gameplayManager->levelCamera : nullptr;
  // With no camera to watch, the step ends at once and posts nothing.
  if (!camera) co_return;
  // Turning counts both ways: the total is of every change, whatever its sign.
  Ref<IslandUINotification> notice = PostMessage(turn);
  float turned = 0;
  float lastYaw = camera->Yaw();
  while (turned < kTurnToPass) {
    co_yield NextFrame{};
    const float yaw = camera->Yaw();
    // The difference is taken the short way round: from 350 to 10 degrees adds 20, not 340.
    // Turning 20 one way and 20 back adds 40.
    turned += std::abs(DeltaAngle(lastYaw, yaw));
    lastYaw = yaw;
  }
  Close(notice);
  SuccessAudio();
  co_await Wait(kAfterPass);

  notice = PostMessage(zoom);
  float zoomed = 0;
  // Measured only now, so zooming done during the turning part or the wait after it does not
  // count.
  float lastWidth = LevelCameraExtensions::GetOrthoWidth(*camera);
  while (zoomed < kZoomToPass) {
    co_yield NextFrame{};
    const float width = LevelCameraExtensions::GetOrthoWidth(*camera);
    // Adds the relative change, so the same gesture counts alike near and far: a width going from
    // 20 to 18 adds 0.1. The test keeps a zero width from being divided by.
    if (lastWidth > 0) zoomed += std::abs(1 - width / lastWidth);
    lastWidth = width;
  }
  Close(notice);
  SuccessAudio();
  co_await Wait(kAfterPass);
}

Ref<EnglishSquad> StartLevelTutorial::Selected() const {
  return gameplayManager && gameplayManager->squadSelector
             ? gameplayManager->squadSelector->SelectedSquad()
             : nullptr;
}

Ref<NavSpot> StartLevelTutorial::SpotOf(const Ref<EnglishSquad>& squad) {
  return squad && squad->navSpotOccupant ? squad->navSpotOccupant->GetNavSpot() : nullptr;
}

// A missing squad has a null spot both then and now, so it counts as having stayed.
bool StartLevelTutorial::SquadsStayed() const {
  return SpotOf(config.archerSquad) == config.archerNavSpot &&
         SpotOf(config.infantrySquad) == config.infantryNavSpot;
}

// The squad must not be null. Without the ability, a target or a spot of its own, the answer is
// no.
bool StartLevelTutorial::AimedFarEnough(const Ref<EnglishSquad>& squad) const {
  const Ref<JoystickMoveAbility> move =
      squad->upgradeManager ? squad->upgradeManager->GetUpgrade<JoystickMoveAbility>() : nullptr;
  const Ref<NavSpot> aimed = move ? move->GetNavSpotTarget() : nullptr;
  const Ref<NavSpot> own = SpotOf(squad);
  if (!aimed || !own) return false;
  const Vec3 apart = aimed->transform->Position() - own->transform->Position();
  // Takes the larger of the two ground axes and ignores height: an offset of (1, 5, -3) counts as
  // 3.
  return std::max(std::abs(apart.x), std::abs(apart.z)) > kAimDistance;
}

// A small state machine: select, settle, aim where the scheme has a text for it, then move. Losing
// the selection on the way leads back to Check, which asks again; a squad that has left its spot
// leads to Pass.
Routine<> StartLevelTutorial::SelectStep() {
  enum class Point { Check, AwaitSelection, Settle, Aim, AwaitMove, Pass };
  Point at = Point::Check;
  bool checkedOnce = false;
  bool mustSelectBoth = false;
  Ref<IslandUINotification> notice;
  Ref<EnglishSquad> mover;
  Ref<NavSpot> moverSpot;
  const Ref<StartLevelTutorialDef> scheme = config.inputConfig;
  const StartLevelTutorialDef::Notification none;
  while (at != Point::Pass) {
    switch (at) {
      case Point::Check:
        // The scheme's demand is read on the first visit only. Once both squads have been picked,
        // a later return here asks for just one selection.
        if (!std::exchange(checkedOnce, true)) {
          // Stays on after the step, so that the squads can still be picked.
          if (selectableState) selectableState->SetActive(true);
          mustSelectBoth = scheme && scheme->mustSelectBoth;
        }
        // A squad that has already moved shows that the player knows how, so the rest of the step
        // is passed over.
        if (!SquadsStayed()) {
          at = Point::Pass;
          break;
        }
        co_await Wait(kBeforeSelectNotice);
        notice = PostMessage(scheme ? scheme->selectSquad : none);
        at = Point::AwaitSelection;
        break;
      case Point::AwaitSelection: {
        while (!Selected()) co_yield NextFrame{};
        // Both flags start afresh on each visit, so the two squads must be picked without a moment
        // of no selection between them.
        bool sawArchers = false;
        bool sawInfantry = false;
        while (mustSelectBoth) {
          const Ref<EnglishSquad> selected = Selected();
          if (!selected) break;
          sawArchers = sawArchers || selected == config.archerSquad;
          sawInfantry = sawInfantry || selected == config.infantrySquad;
          if (sawArchers && sawInfantry) {
            mustSelectBoth = false;
            break;
          }
          co_yield NextFrame{};
        }
        Close(notice);
        // Still set only when the selection was dropped before both squads were seen, so the
        // request is made again.
        if (mustSelectBoth) {
          at = Point::Check;
          break;
        }
        SuccessAudio();
        at = Point::Settle;
        break;
      }
      case Point::Settle:
        co_await Wait(kSettle);
        if (!Selected()) {
          at = Point::Check;
        } else if (!scheme || scheme->moveCursor.messageTerm.empty()) {
          at = Point::AwaitMove;
        } else {
          notice = PostMessage(scheme->moveCursor);
          at = Point::Aim;
        }
        break;
      case Point::Aim: {
        while (Selected() && !AimedFarEnough(Selected())) co_yield NextFrame{};
        Close(notice);
        // The loop above ends either on a good aim or on a lost selection; this tells the two
        // apart before any success is sounded.
        if (!Selected()) {
          at = Point::Check;
          break;
        }
        SuccessAudio();
        co_await Wait(kAfterAim);
        at = Point::AwaitMove;
        break;
      }
      case Point::AwaitMove:
        notice = PostMessage(scheme ? scheme->moveSquad : none);
        mover = Selected();
        moverSpot = SpotOf(mover);
        // Back to Check unless a move is seen. That covers a selection lost during the wait before
        // this point, when mover is null and the loop never runs.
        at = Point::Check;
        while (mover) {
          co_yield NextFrame{};
          // The squad watched so far is tested before the new selection is read, so moving it and
          // picking another in the same frame still passes.
          if (SpotOf(mover) != moverSpot) {
            at = Point::Pass;
            break;
          }
          const Ref<EnglishSquad> selected = Selected();
          if (!selected) break;
          // Watching follows the selection, and the new squad's present spot becomes the one it
          // has to leave.
          if (selected != mover) {
            mover = selected;
            moverSpot = SpotOf(mover);
          }
        }
        Close(notice);
        break;
      case Point::Pass:
        break;
    }
  }
  // Reached from each way of passing, including squads that had moved before any notice was
  // posted.
  SuccessAudio();
  co_await Wait(kAfterSelectStep);
}

Routine<> StartLevelTutorial::DefendHousesStep() {
  Ref<IslandUINotification> notice = PostMessage({"TUTORIAL/GENERIC/DEFEND_HOUSES"});
  // Plays out the tease that OnEnable began, so the notice stays up at least until the coins are
  // done.
  co_await std::move(teaseCoinsRoutine);
  co_yield NextFrame{};
  co_await Wait(kHousesShown);
  Close(notice);
  co_await Wait(kAfterPass);
}

}  // namespace skerwind
