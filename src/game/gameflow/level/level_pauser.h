#pragma once

#include <climits>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/gameflow/level_hooks.h"
#include "game/input/input_map_action_reference.h"
#include "game/prelude.h"

namespace skerwind {

/// Pauses and resumes a level: game time stops through a time-scale request and the level's pause
/// state comes on. At most one change a frame.
class LevelPauser : public Component,
                    public LevelHooks::IAwake,
                    public LevelHooks::ISetupIsland,
                    public LevelHooks::IWipeIsland {
 public:
  REFLECT(LevelPauser, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetPause(bool pause, bool uiAudio);
  bool IsPaused() const { return isPaused; }
  bool CanPause() const { return !isPaused; }

  Event<bool> onPauseChanged;

  InputMapActionReference pauseButton;
  InputMapActionReference unpauseButton;
  bool autoPause = true;
  /// Off while a menu or a question stands over the pause menu: the back key is theirs then.
  bool unpauseByButton = true;

 private:
  void SetPauseInternal(bool pause);
  void OnActiveControllerLost();

  Ref<IslandGameplayManager> gameplayManager;
  bool isPaused = false;
  int pauseFrame = INT_MIN + 1;
  bool wasGUIActiveOnPause = false;
  bool wasShowingMessage = false;
  bool pausedUnderCard = false;  ///< By the player, while a loading card was up.
};

/// The short wait between deployment and the first wave; lies under the level's prepare state.
class LevelPreparePhase : public Component, public LevelHooks::IAwake {
 public:
  REFLECT(LevelPreparePhase, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnEnable() override;
  void Update() override;

  float minDelay = 3.5f;
  float maxDelay = 4.5f;
  float StartTime() const { return startTime; }

 private:
  Ref<IslandGameplayManager> manager;
  float startTime = -3.4028235e38f;
};

enum class Difficulty;

/// The text term of a difficulty's name.
std::string DifficultyLocTerm(Difficulty difficulty);

}  // namespace skerwind
