#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/gfx/sprite.h"
#include "engine/input/controller.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/prelude.h"

namespace skerwind {

class EnglishSquad;
class IslandUINotification;
class IslandUINotificationManager;
class NavSpot;
class State;

/// The pictures of the buttons, keys and gestures that the tutorial's notices show.
class TutorialIcons : public Component {
 public:
  REFLECT(TutorialIcons, Component);

  enum class ID {
    None,
    Mouse1,
    Mouse2,
    MouseWheel,
    TouchTap,
    TouchDrag,
    JoystickTriggerLeft,
    JoystickTriggerRight,
    JoystickBumperLeft,
    JoystickBumperRight,
    JoystickStickLeft,
    JoystickStickRight,
    JoystickSubmit,
    JoystickDPadUp,
    JoystickDPadDown,
    JoystickDPadLeft,
    JoystickDPadRight,
  };

  struct MouseIcons {
    REFLECT_FIELDS(MouseIcons, Mouse1, Mouse2, MouseWheel);
    Ref<Sprite> Mouse1;
    Ref<Sprite> Mouse2;
    Ref<Sprite> MouseWheel;
  };

  /// None for `None` and for a value outside the table. The pad's pictures are those of the pad in
  /// use; the mouse's those of the platform.
  Ref<Sprite> GetSprite(ID id) const;

  MouseIcons WinMouse;
  MouseIcons macMouse;
  Ref<Sprite> touchTap;
  Ref<Sprite> touchDrag;
};
REFLECT_ENUM(TutorialIcons::ID, None, Mouse1, Mouse2, MouseWheel, TouchTap, TouchDrag,
             JoystickTriggerLeft, JoystickTriggerRight, JoystickBumperLeft, JoystickBumperRight,
             JoystickStickLeft, JoystickStickRight, JoystickSubmit, JoystickDPadUp,
             JoystickDPadDown, JoystickDPadLeft, JoystickDPadRight);

/// What the tutorial says for one way of playing: a term and up to two input pictures per step.
class StartLevelTutorialDef : public Asset {
 public:
  REFLECT(StartLevelTutorialDef, Asset);

  /// One instruction. Content may write the term alone.
  struct Notification {
    REFLECT_FIELDS(Notification, messageTerm, icon, secondaryIcon);
    std::string messageTerm;
    TutorialIcons::ID icon = TutorialIcons::ID::None;
    TutorialIcons::ID secondaryIcon = TutorialIcons::ID::None;
  };

  ControllerType controller = ControllerType::Mouse;  ///< Which scheme it was written for.
  Notification cameraMove{"TUTORIAL/MOUSE/CAMERA_MOVE"};
  Notification cameraZoom{"TUTORIAL/MOUSE/CAMERA_ZOOM"};
  float cameraRotationTarget = 90;  ///< Kept for the designers; the steps' own thresholds hold.
  float cameraZoomTarget = 0.3f;    ///< Likewise.
  bool mustSelectBoth = false;      ///< Both squads must be picked before one is moved.
  Notification selectSquad{"TUTORIAL/MOUSE/SELECT_SQUAD"};
  Notification moveCursor;  ///< Only the pad's schemes aim a cursor first.
  Notification moveSquad{"TUTORIAL/MOUSE/MOVE_SQUAD"};
  Notification positionArchers{"TUTORIAL/GENERIC/POSITION_ARCHERS"};
  Notification positionInfantry{"TUTORIAL/GENERIC/POSITION_INFANTRY"};
};

/// The first level's opening, part of the island's interface. The island's title shows for a
/// while, then the player turns and zooms the camera, picks a squad and moves it, and is told to
/// defend the houses while they show what they are worth; then the first wave comes. Each step is
/// a notice in the words and pictures of the player's input, and passing it chimes. With the
/// campaign's skip preference only the title shows. Paused time does not count.
class StartLevelTutorial : public Component,
                           public IslandUIManager::IAwake,
                           public LevelHooks::ISetupIslandCoroutine,
                           public LevelHooks::IWipeIsland {
 public:
  REFLECT(StartLevelTutorial, Component);

  /// Degrees the camera must turn, either way, and the share its zoom must change.
  static constexpr float kTurnToPass = 90;
  static constexpr float kZoomToPass = 0.3f;
  /// How far, along x or z, the pad's cursor must point from the squad's own spot.
  static constexpr float kAimDistance = 1.5f;

  void OnAwake(Ref<IslandUIManager> hub) override;
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  /// The level's tutorial state switches it on: the run begins.
  void OnEnable() override;
  /// The level's end switches it off half way through a lesson: its notice and its title go with
  /// it, or they would stand over the end screens.
  void OnDisable() override;

  Ref<StartLevelTutorialDef> SelectInputConfig() const;
  Ref<StartLevelTutorialDef> SelectJoystickConfig() const;
  Ref<IslandUINotification> PostMessage(const StartLevelTutorialDef::Notification& notification);
  void SuccessAudio();
  /// The frame's real time, or none while the level is paused.
  float dt() const;

  bool SkipsTutorial() const { return config.skipTutorial; }
  Ref<StartLevelTutorialDef> InputConfig() const { return config.inputConfig; }

  // Set in the scene.
  Ref<State> titleState;
  Ref<State> selectableState;
  Ref<TutorialIcons> icons;
  Ref<StartLevelTutorialDef> mouseConfig;
  Ref<StartLevelTutorialDef> touchConfig;
  Ref<StartLevelTutorialDef> joystickConfig;
  Ref<StartLevelTutorialDef> altJoystickConfig;
  float titleSeconds = 3;
  SoundEventReference successAudioId{"UI/InGame/TutorialCorrect"};

 private:
  static inline DebugChannelGroup dbgGroup{"StartLevelTutorial", EVerbosity::Quiet, 100};

  struct Config {
    bool skipTutorial = false;
    Ref<StartLevelTutorialDef> inputConfig;
    Ref<Island> island;
    Ref<EnglishSquad> archerSquad;
    Ref<EnglishSquad> infantrySquad;
    Ref<NavSpot> archerNavSpot;
    Ref<NavSpot> infantryNavSpot;
  };

  Routine<> TutorialRoutine();
  Routine<> CameraStep();
  Routine<> SelectStep();
  Routine<> DefendHousesStep();
  /// Counts only the time that the level is not paused.
  Routine<> Wait(float seconds);
  Ref<EnglishSquad> Selected() const;
  static Ref<NavSpot> SpotOf(const Ref<EnglishSquad>& squad);
  /// The two squads have not left the spots that they held when the run began.
  bool SquadsStayed() const;
  bool AimedFarEnough(const Ref<EnglishSquad>& squad) const;
  void Close(Ref<IslandUINotification>& notice);

  Ref<IslandUIManager> uiManager;
  Ref<IslandGameplayManager> gameplayManager;
  Ref<IslandUINotificationManager> notifications;
  Ref<IslandUINotification> shownNotice;  ///< The lesson's notice, while it is ours.
  int shownNoticeId = 0;
  Config config;
  Routine<> cameraTutorial;
  Routine<> selectTutorial;
  Routine<> teaseCoinsRoutine;
  Routine<> defendHousesTutorial;
  /// Nothing fills it: its turn in the run is a pause of one frame.
  Routine<> switchTouchTutorial;
};

}  // namespace skerwind
