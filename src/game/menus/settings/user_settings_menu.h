#pragma once

#include <string>
#include <vector>

#include "engine/host/device.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/uikit/menus/generated_menu.h"

namespace engine {
class Graphic;
class LayoutGroup;
class RectTransform;
}  // namespace engine

namespace skerwind {

class ControlRemapWidget;
class IslandUIManager;
class IUIVisibility;
class PopupWidget;
class PopupWidget_Popup;
class ResolutionSelectWidgetHelper;

/// The player's settings as rows in categories: graphics (language, frame-rate lock, blood, and on
/// a desktop the full screen and the window's size), controls (the gamepad screen, the camera's
/// inversion, and on a desktop the click mode and a row for each key) and audio (the two volumes),
/// with restore-defaults under them. A change applies at once; the file is written when the menu
/// closes, and only if something changed. There is one, reached from the main menu, the map's
/// options and the pause menu; opened from a level it stands at the right edge and the island is
/// framed in the space left beside it.
class UserSettingsMenu : public GeneratedMenu {
 public:
  REFLECT(UserSettingsMenu, GeneratedMenu);

  static constexpr float kLevelSlide = 300;  ///< How far the panel makes way for the pad screen.
  static constexpr float kCentredSlide = -75;
  /// The two Chinese languages, which the language list leaves out.
  static constexpr int kHiddenLanguages[] = {8, 9};
  /// A windowed screen stays this much below the display's height, in pixels.
  static constexpr int kWindowedHeightMargin = 150;

  /// Without an island interface: the main menu passes 0.92, the map's options 1.
  static void Open(float backgroundAlpha);
  /// Over a level, from its pause menu.
  static void Open(Ref<IslandUIManager> islandUIManager);
  static Ref<UserSettingsMenu> Instance() { return _instance; }

  void OpenMenu(Ref<IslandUIManager> islandUIManager, float backgroundAlpha);
  void OpenMenu() override { OpenMenu({}, 1); }
  void CloseMenu() override;
  void OnGainedFocus() override;
  bool HandleBackButton() override;
  void Navigate(Vec2 direction) override;

  void SaveIfDirty();
  bool ConfirmDefaults();
  bool SetDefaults();
  void SafeAreaChanged();
  void SafeAreaFocusChanged(bool hasFocus);
  void UpdateMobileSafeZone(Vec4 safeZone, DeviceOrientation deviceOrientation);
  void UpdatePadding();

  Ref<PopupWidget> AddPopupWidget(std::string labelLocTerm, std::vector<std::string> values,
                                  bool wantsLocalizedValues, IntWidget::Getter getAction,
                                  IntWidget::Setter setAction,
                                  Ref<Transform> overrideParentTransform = {},
                                  Ref<Transform> popupTransformOverride = {});
  Ref<ResolutionSelectWidgetHelper> AddResolutionWidget(std::string labelTerm,
                                                        Ref<Transform> parentTransform,
                                                        Ref<PopupWidget_Popup> popup);
  /// Always true. Leaving the full screen picks the largest size that leaves room round the window.
  static bool SetFullscreen(bool fullscreen);
  /// Every 15 frames, for a row whose value changes by itself.
  static void UpdateOccasionally(const Ref<Widget>& widget, bool includeDisabled);
  void HandleClickOff();

  void Initialize() override;
  void ForceUpdateAll() override;
  void ClearWidgets() override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Update() override;

  /// The rows of the keys, in the order they stand.
  const std::vector<Ref<ControlRemapWidget>>& RemapRows() const { return remapRows; }
  bool OpenedFromLevel() const { return static_cast<bool>(islandUIManager); }
  float SlideValue() const { return slideSide ? slideSide->value : 0; }

  Ref<RectTransform> container;
  Ref<RectTransform> islandViewport;
  Ref<SceneObject> safeAreaIndicator;
  Ref<PopupWidget> popupWidgetTemplate;
  Ref<PopupWidget_Popup> popupExample;
  Ref<ButtonWidget> wideButtonTemplate;
  Ref<ControlRemapWidget> remapWidgetTemplate;
  Ref<LayoutGroup> keyGridTemplate;  ///< What the key rows are laid out in.
  Ref<Graphic> background;
  Ref<Transform> categoryDisplayContainer;
  Ref<Transform> categoryControls;
  Ref<Transform> categoryDisplay;
  Ref<Transform> categoryGraphics;
  Ref<Transform> categoryAudio;
  Ref<Transform> categoryDataCollection;
  Ref<Transform> confirmRestoreTransform;
  Ref<RectTransform> positionOffsetTransform;
  SoundEventReference resetAudio{"UI/Menu/ResetSettings"};

 private:
  static inline Ref<UserSettingsMenu> _instance;

  void AddGraphicsRows();
  void AddControlsRows();
  void AddDesktopKeyRows();
  void AddAudioRows();
  void HideUnofferedLanguages(Ref<PopupWidget_Popup> popup);
  void WriteSlide(float value);
  void OnKeyListening(bool listening);
  /// Only one row waits for a key at a time.
  void StopListening(const Ref<ControlRemapWidget>& except);
  /// While a row waits for a key, and in the frame that its key ended the wait, the keys are the
  /// row's alone: no focus step and no back.
  bool KeyIsTaken() const;
  void MarkLayoutsForRebuild(bool includeInactive);

  std::vector<Ref<LayoutGroup>> categoryLayouts;
  std::vector<Ref<ControlRemapWidget>> remapRows;
  AnimRule<float> slideAnim{LerpTowards(14, 0.2f)};
  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> slideSide;
  Ref<IUIVisibility> safeAreaVisibility;
  Ref<IUIVisibility> visibility;
  Ref<IslandUIManager> islandUIManager;
  float iPhonePadding = 0;
  bool safeAreaFocus = false;
  bool centered = true;
  bool controlsDirty = false;  ///< A key was rebound since the menu opened.
  int keyListeners = 0;
  int lastListeningFrame = 0;
  Action<Vec4, DeviceOrientation> onSafeZoneChanged;
};

/// Dims the arrows of a value row at the ends of its range: their tint fades out, and they fade to
/// 40 %, as their control is disabled.
class WidgetArrowAnimator : public Component {
 public:
  REFLECT(WidgetArrowAnimator, Component);

  void MaybeInitialize();
  void OnCreate() override { MaybeInitialize(); }

  bool initialized = false;
};

}  // namespace skerwind
