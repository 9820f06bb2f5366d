#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/gameflow/level/tutorial_defs.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/prelude.h"

namespace skerwind {

class EnglishSquad;
class IslandUINotification;
class IslandUINotificationManager;
class NavSpot;
class State;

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
