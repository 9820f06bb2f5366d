#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The hub between campaigns. For now it holds only its watch over the player's account: when
/// the store sign-in changes or an expansion file has arrived, it reads the profile anew from the
/// storage that now applies.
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

 protected:
  void OnCreate() override;

 private:
  static bool ReloadMayStart();
};

}  // namespace skerwind
