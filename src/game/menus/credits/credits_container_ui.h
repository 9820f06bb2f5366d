#pragma once

#include "game/gameflow/game_setup_hook.h"
#include "game/input/menus/ui_menu.h"

namespace skerwind {

class IUIVisibility;

/// The credits as a menu of the main menu: it starts the roll, white and centred, a moment after it
/// opens, and closes by itself when the roll has passed the top, or earlier on back.
class CreditsContainerUI : public UIMenu, public IGameSetup {
 public:
  REFLECT(CreditsContainerUI, UIMenu);

  static constexpr float kStartDelay = 0.75f;  ///< Seconds of game time.

  static void Show();
  static Ref<CreditsContainerUI> Instance() { return instance; }

  void OnGameAwake() override;
  void OpenMenu() override;
  void CloseMenu() override;
  void OnGainedFocus() override;
  void StartCredits();

 protected:
  void OnDestroy() override;

 private:
  void CloseOnComplete() { CloseMenu(); }

  static inline Ref<CreditsContainerUI> instance;
  Ref<IUIVisibility> visibility;
};

/// Marks the credits menu that the main menu opens; it does nothing of its own.
class MainMenuCredits : public Component {
 public:
  REFLECT(MainMenuCredits, Component);
};

}  // namespace skerwind
