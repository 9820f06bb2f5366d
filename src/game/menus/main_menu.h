#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The hub between campaigns. For now it holds its watch over the player's account (when the store
/// sign-in changes or an expansion file has arrived, it reads the profile anew from the storage
/// that now applies), and it holds island generation while it is shown: the menus outside a
/// campaign (the global `Meta` state) are its screen, unless a loading screen covers them.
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

  bool previouslyAuthenticated = false;  ///< The sign-in state seen by the last reload.

  /// Registers the menu as both kinds of generation blocker while shown, and withdraws it when
  /// hidden.
  void SetShown(bool shown);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static bool ReloadMayStart();
  void FollowStates();

  bool bound = false;
};

}  // namespace skerwind
