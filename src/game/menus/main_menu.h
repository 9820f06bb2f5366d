#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class LoadingScreen;
class State;

/// The hub between campaigns. For now it holds its watch over the player's account (when the
/// store sign-in changes or an expansion file has arrived, it reads the profile anew from the
/// storage that now applies), and it holds island generation back while it is shown.
///
/// It is shown while the menus outside a campaign (the global `Meta` state) are on, until a
/// loading phase begins over them: a new game or a load waits behind its loading screen for its
/// first islands, so the menu lets go the moment the screen opens, not when the screen has faded
/// in. It stays hidden until the menus come on anew, or until a phase ends with no campaign open
/// (a load that failed, a slot deleted), which leaves the player in the menus.
class MainMenu : public Component {
 public:
  REFLECT(MainMenu, Component);

  static constexpr float kAccountCheckInterval = 0.1f;  ///< Seconds.

  /// The store services' local user is signed in.
  static bool IsAuthenticated();

  /// Runs at once and then every `kAccountCheckInterval`. A change waits while a campaign is open
  /// or a save or load is queued or running, so that nothing is read from or written to a store
  /// other than the one it began with; the change is taken in once the reload can start.
  void CheckUserAccount();

  /// Whether it holds island generation back now.
  bool IsShown() const { return shown; }

  bool previouslyAuthenticated = false;  ///< The sign-in state seen by the last reload.

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static bool ReloadMayStart();
  /// Listens to the menus' state and the loading screen once both are there.
  void Bind();
  void Unbind();
  void OnMenusChanged();
  void OnPhaseBegun();
  void OnPhaseEnded();
  void Follow();
  /// Registers the menu as both kinds of generation blocker, or withdraws it.
  void SetShown(bool value);

  Ref<State> menus;
  Ref<LoadingScreen> loadingScreen;
  bool leaving = false;  ///< A phase has begun over the menus that leads out of them.
  bool shown = false;
};

}  // namespace skerwind
