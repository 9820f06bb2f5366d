#pragma once

#include <string>
#include <vector>

#include "engine/input/controller.h"
#include "game/platform/device/platform.h"
#include "game/uikit/menus/generated_menu.h"

namespace engine {
class Localize;
}

namespace skerwind {

class IUIVisibility;
class MultiSelectWidget;
class UserSettings;

/// The gamepad screen: a picture of the pad that matches the platform or the pad in the player's
/// hands, with what each button does, and the choice between the classic and the quick-select
/// layout. The settings and the pause menu open it; there is one, set up with the game.
class ControlsGamepadMenu : public UIMenu, public IGameSetup {
 public:
  REFLECT(ControlsGamepadMenu, UIMenu);

  static constexpr float kTvScale = 1.3f;  ///< How much larger the pads are drawn on a television.

  /// The term of the screen's title, which also labels the buttons that open it.
  static std::string GetTitleLocTerm();
  /// `saveOnExit` writes the settings when the screen closes, if they changed: the pause menu
  /// asks for it, the settings menu saves on its own close.
  static void Open(bool saveOnExit);
  static Ref<ControlsGamepadMenu> Instance() { return instance; }

  /// The pad picture for a joystick's hardware identifier, in its lower-case hyphenated form.
  enum class Picture { XboxOne, PS4, Switch };
  static Picture PictureForHardware(std::string_view guid);

  void OnGameAwake() override;
  void OnGainedFocus() override;
  void CloseMenu() override;
  void OnDestroy() override;

  Ref<SceneObject> CurrentPicture() const;
  Ref<MultiSelectWidget> LayoutWidget() const { return widget; }

  Ref<Localize> titleLoc;
  Ref<Transform> gamepadRoot;
  Ref<SceneObject> ps4Gamepad;
  Ref<SceneObject> switchGamePad;
  Ref<SceneObject> xboxOneGamepad;
  EPlatform tvScaledPlatforms = EPlatform::Console;
  std::vector<Ref<SceneObject>> classicOnlyObjects;
  std::vector<Ref<SceneObject>> quickSelectOnlyObjects;

 private:
  static inline Ref<ControlsGamepadMenu> instance;

  void OnControllerTypeChanged(ControllerType type);
  void UpdateDisplay();
  void ApplyLayout(UserSettings& settings);

  Ref<SceneObject> pcGamepad;
  std::vector<Ref<IUIVisibility>> visibilities;
  Ref<MultiSelectWidget> widget;
  bool saveOnExit = false;
};

/// The keyboard's controls menu. This game lists its keys in the settings instead, so the menu
/// removes itself as it is built.
class ControlsKeyboardMenu : public GeneratedMenu {
 public:
  REFLECT(ControlsKeyboardMenu, GeneratedMenu);

  void Initialize() override;
};

}  // namespace skerwind
