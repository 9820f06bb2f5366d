#pragma once

#include <string>

#include "engine/core/routine.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/input/menus/ui_menu.h"

namespace engine {
class CanvasImage;
class Localize;
class RectTransform;
class Animator;
}  // namespace engine

namespace skerwind {

class AnimatedState;
class EndLevelCard;
class IUIVisibility;
class IslandViewfinder;
class LevelCamera;
class State;
class UIClickable;

/// The screen of the campaign's last level won: the victory music, the island greyed under the
/// congratulations card, very hard unlocked after a first win on hard, then the credits over the
/// island with continue and, where the campaign allows it, replay.
class WonGameScreen : public UIMenu,
                      public IslandUIManager::IAwake,
                      public LevelHooks::IWipeIsland {
 public:
  REFLECT(WonGameScreen, UIMenu);

  static constexpr float kFocusMargin = 0.15f;
  static constexpr float kCardDelaySeconds = 0.6f;
  static constexpr float kUnlockDelaySeconds = 0.2f;

  void OnAwake(Ref<IslandUIManager> hub) override;
  void OnWipe(Ref<Island> island) override;
  void Update() override;

  /// Opens it over the island that was won.
  void OpenMenu(Ref<Island> island);
  /// Refused: the screen opens only with its island.
  void OpenMenu() override;
  void CloseMenu() override;

  void RollCredits();
  void OnCreditsComplete();
  void CancelCredits();
  void HandleReplayButton();
  void HandleContinueButton();

  Routine<> Animate();
  Routine<> AnimateAway();

  bool PlayingCredits() const { return playingCredits; }
  bool IsGrey() const;

  Ref<State> winState;
  Ref<RectTransform> islandView;
  Ref<SceneObject> buttonContainer;
  Ref<UIClickable> replayButton;
  Ref<Localize> continueButtonLocalize;
  std::string continueButtonLoc = "UI/COMMON/CONTINUE";
  Ref<CanvasImage> dim;
  Ref<EndLevelCard> congratulationsCard;
  Ref<Animator> veryHardUnlock;
  float fadeTime = 4;
  float postFadeDelay = 1.5f;
  SoundEventReference musicLoop{"Mus/GameWin"};
  SoundEventReference veryHardUnlockSound{"UI/InGame/UnlockVeryHard"};
  /// How the island glides into `islandView` as the credits start, and back after them.
  LerpTowards preCreditsIslandAnim{1, 0.02f};
  LerpTowards postCreditsIslandAnim{2, 0.03f};

 private:
  void SetDimAlpha(float alpha);

  Ref<IslandUIManager> manager;
  Ref<IUIVisibility> buttonVisibility;
  Ref<IUIVisibility> replayButtonVisibility;
  Ref<LevelCamera> levelCamera;
  Ref<Island> wonIsland;
  bool playingCredits = false;
  AgentStateRoot root;
  Shared<AnimatedState> grayscale;
};

}  // namespace skerwind
