#pragma once

#include <vector>

#include "game/uikit/menus/generated_menu.h"

namespace engine {
class CanvasImage;
}

namespace skerwind {

class IUIVisibility;

/// The title screen, the first menu the player sees. It sets the platform up, pulses a row of dots
/// while the platform gets ready, and then offers one start button. Start, or any button of a pad,
/// gives that pad to the player, reads the profile, and once it is read hands over to the game:
/// the title's state goes off and the main menu comes on. Back asks whether to leave the game.
class AccountLoader : public GeneratedMenu {
 public:
  REFLECT(AccountLoader, GeneratedMenu);

  static constexpr float kQuitSeconds = 2.8f;  ///< From the answer to the end of the run.
  static constexpr float kMusicFadeSeconds = 0.8f;
  static constexpr float kDotPulse = 0.3f;  ///< A dot grows and shrinks by this share.
  static constexpr float kDotSpeed = 5;     ///< Radians a second.

  /// The player has pressed start since the screen was last switched on.
  static inline bool s_doneStart = false;

  /// Decides between the dots and the start button, or hands over.
  void UpdateActiveScreen();
  /// The platform is initialised, the splash is over, and nothing blocks loading.
  static bool PlatformSetupComplete();
  void ShowStart(ButtonWidget::ClickAction startAction);
  void HideStart();
  /// The start button's action. False while the platform still has no main user.
  bool PlatformReadyActivate();
  /// Asks for the profile once; true once it is read.
  bool UserSetupComplete();
  /// Switches the title off and starts the game. Always true.
  bool AccountChoosen();
  /// Asks whether to leave the game. Always handled.
  bool HandleBackButton() override;
  void FadeToQuit();
  /// Fades the menu music out over `musFadeTime` and ends the run after `seconds`, real time.
  static Routine<> Quit(float seconds, float musFadeTime);

  bool ShownStart() const { return _shownStart; }
  bool Quitting() const { return quitting; }

  Ref<SceneObject> dotContainer;
  Ref<Transform> logoContainer;
  Ref<SceneObject> buttonDecoration;
  Ref<SceneObject> quitFade;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowDots(bool show);
  void PulseDots();
  /// Every pad goes from the player, so that the one that presses start is the one given.
  static void RemovePlayerPads();

  std::vector<Ref<CanvasImage>> dots;
  Ref<IUIVisibility> logoVisibility;
  Ref<IUIVisibility> quitFadeVisibility;
  bool _coreplatformLoadStarted = false;
  bool _doneSplash = true;
  bool _shownStart = false;
  bool quitting = false;
};

}  // namespace skerwind
