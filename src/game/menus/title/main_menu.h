#pragma once

#include "game/uikit/menus/generated_menu.h"

namespace skerwind {

class IUIVisibility;
class LoadingScreen;
class State;

/// The hub between campaigns: play, settings, achievements, sign-in and the credits. It comes on
/// with the menus' home state, which it switches on itself when the title hands over and when the
/// menus come back after a campaign. While it is shown it keeps an eye on the player's account
/// (when the store sign-in changes or an expansion file has arrived, it reads the profile anew from
/// the storage that now applies) and holds island generation back.
///
/// The hold lets go the moment a loading phase begins over the menus, not when its screen has
/// faded in: a new game or a load waits behind that screen for its first islands. It comes back
/// when the menus come on anew, or when a phase ends with no campaign open (a load that failed, a
/// slot deleted), which leaves the player in the menus.
class MainMenu : public GeneratedMenu {
 public:
  REFLECT(MainMenu, GeneratedMenu);

  static constexpr float kAccountCheckInterval = 0.1f;  ///< Seconds.
  static constexpr float kQuitDelay = 0.15f;            ///< Seconds before the fade.
  static constexpr float kQuitSeconds = 2.8f;           ///< Of the fade, to the end of the run.
  static constexpr float kMusicFadeSeconds = 0.8f;
  static constexpr float kSettingsBackdropAlpha = 0.92f;

  /// The profile holds at least one campaign.
  static bool HasSaves();
  /// The store services' local user is signed in.
  static bool IsAuthenticated();
  /// The back action asks whether to leave the game, on a phone as on a desktop.
  void SetupBackButton();

  /// Runs at once and then every `kAccountCheckInterval`. A change waits while a campaign is open
  /// or a save or load is queued or running, so that nothing is read from or written to a store
  /// other than the one it began with; the change is taken in once the reload can start.
  void CheckUserAccount();
  /// The slot menu when there are saves, else the new campaign's options.
  bool Play();
  /// Loads the slot saved last. False without one.
  bool ContinueLastCampaign();
  bool HandleBackButton() override;
  void FadeToQuit();

  void Initialize() override;
  void OpenMenu() override;
  void OnGainedFocus() override;
  void OnLostFocus() override;

  /// Whether it holds island generation back now.
  bool IsShown() const { return shown; }
  bool Quitting() const { return quitting; }

  Ref<Transform> quitFade;
  bool previouslyAuthenticated = false;  ///< The sign-in state seen by the last reload.

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine<> Quit(float delay, float seconds, float musFadeTime);
  static bool ReloadMayStart();
  /// Listens to the menus' states and the loading screen once all are there.
  void Bind();
  void Unbind();
  /// The home state comes on whenever the menus are on and the title is not.
  void OnMenusOn();
  void OnTitleOff();
  void ComeHome();
  void OnPhaseBegun();
  void OnPhaseEnded();
  void Follow();
  /// Registers the menu as both kinds of generation blocker, or withdraws it.
  void SetShown(bool value);

  Ref<IUIVisibility> visibility;
  Ref<IUIVisibility> quitFadeVisibility;
  Ref<State> menus;
  Ref<State> title;
  Ref<State> home;
  Ref<LoadingScreen> loadingScreen;
  bool leaving = false;  ///< A phase has begun over the menus that leads out of them.
  bool shown = false;
  bool quitting = false;
};

}  // namespace skerwind
