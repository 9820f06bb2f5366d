#pragma once

#include "game/gameflow/game_setup_hook.h"
#include "game/input/menus/ui_menu.h"

namespace skerwind {

/// Covers the menus while the profile is read anew, after a sign-in changed or an expansion file
/// arrived. The main menu tells it several times a second whether to show.
class ProfileLoadingScreen : public UIMenu, public IGameSetup {
 public:
  REFLECT(ProfileLoadingScreen, UIMenu);

  /// Switches the screen's object on or off; a repeated value changes nothing.
  static void Show(bool show);
  static bool Showing() { return showing; }

  void OnGameAwake() override;

 protected:
  void OnDestroy() override;

 private:
  static inline Ref<ProfileLoadingScreen> _instance;
  static inline bool showing = false;
};

/// A stand-in that opens itself as a menu when it is made, so that its scene has a menu open.
class DummyMenu : public UIMenu {
 public:
  REFLECT(DummyMenu, UIMenu);

 protected:
  void OnCreate() override { OpenMenu(); }
};

}  // namespace skerwind
