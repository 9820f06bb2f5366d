/*
 * Builds the settings panel's rows once and then shows and hides that one panel, centred over a
 * menu or at the right edge over a level. Most rows read the shared settings record through Reader
 * and change it through Writer, which applies the change at once; the full screen row talks to the
 * display instead. Opening refreshes the rows from the current values, and closing saves the
 * settings and the key bindings if they were changed. The key rows share a listener count that
 * holds back navigation, the back button and clicks beside the panel while a key is awaited.
 * Initialize has to run before the static openers have any effect, since it registers the instance
 * they use.
 */
#include "game/menus/settings/user_settings_menu.h"

#include <cmath>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input_player.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/foundation/scene/transform_extensions.h"
#include "game/gameflow/menu_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/platform/device/platform.h"
#include "game/profile/controls/control_remap_widget.h"
#include "game/profile/controls/controls_gamepad_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/animators/distance_field_animator.h"
#include "game/uikit/graphics/color_modifiers.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/popup_widget.h"
#include "game/uikit/widgets/popup_widget_option.h"
#include "game/uikit/widgets/resolution_select_widget_helper.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "SETTINGS/CLICK_MODE/TWO_BUTTON"},
    {engine::RequireContent::Kind::Text, "SETTINGS/CLICK_MODE/ONE_BUTTON"},
    {engine::RequireContent::Kind::Text, "SETTINGS/CLICK_MODE/TOUCH"},
    {engine::RequireContent::Kind::Text, "SETTINGS/RESTORE_DEFAULTS"},
    {engine::RequireContent::Kind::Text, "SETTINGS/LANGUAGE/NAME"},
    {engine::RequireContent::Kind::Text, "SETTINGS/VIDEO/FPS_LOCK"},
    {engine::RequireContent::Kind::Text, "SETTINGS/BLOOD"},
    {engine::RequireContent::Kind::Text, "SETTINGS/VIDEO/FULLSCREEN"},
    {engine::RequireContent::Kind::Text, "SETTINGS/VIDEO/RESOLUTION"},
    {engine::RequireContent::Kind::Text, "SETTINGS/CAMERA_INVERT_X"},
    {engine::RequireContent::Kind::Text, "SETTINGS/CAMERA_INVERT_Y"},
    {engine::RequireContent::Kind::Text, "SETTINGS/CLICK_MODE/NAME"},
    {engine::RequireContent::Kind::Text, "SETTINGS/AUDIO/SFX_VOLUME"},
    {engine::RequireContent::Kind::Text, "SETTINGS/AUDIO/MUSIC_VOLUME"},
    {engine::RequireContent::Kind::Text, "SETTINGS/RESTORE_WARNING/TITLE"},
    {engine::RequireContent::Kind::Text, "SETTINGS/RESTORE_WARNING/MESSAGE"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/ResetSettings"}};
}  // namespace

namespace skerwind {
namespace {

constexpr int kMaxVolume = 10;
// UpdateOccasionally acts on frames whose number divides by this.
constexpr int kOccasionalFrames = 15;
constexpr float kClickOffGrace = 0.4f;  ///< Unscaled seconds after the opening.
// The position is the stored choice: the frame-rate row maps index 0 to 30 and index 1 to 60, so a
// new entry needs its reader and writer changed too.
const std::vector<std::string> kFrameRates = {"30", "60"};
// The order has to follow UserSettings::CursorBehaviour, because the row casts its index straight
// to that enum and back.
const std::vector<std::string> kClickModes = {"SETTINGS/CLICK_MODE/TWO_BUTTON",
                                              "SETTINGS/CLICK_MODE/ONE_BUTTON",
                                              "SETTINGS/CLICK_MODE/TOUCH"};

// Requires a loaded record, since the pointer is dereferenced unchecked. The row delegates call
// this when they run rather than keeping a reference, so they follow the record if Profile
// replaces it.
UserSettings& Settings() { return *Profile::userSettings; }

/// Every row writes the one settings record and applies it at once.
template <class T, class Write>
Delegate<bool(T)> Writer(UserSettingsMenu* menu, Write write) {
  // The callable is captured by value because the delegate outlives the call that adds the row.
  // The write has to come before ProcessUpdate, which would otherwise apply the old value.
  return {menu, [write](T value) {
            write(Settings(), value);
            Settings().ProcessUpdate(true);
            return true;
          }};
}

template <class T, class Read>
Delegate<T()> Reader(UserSettingsMenu* menu, Read read) {
  // The cast lets a row of integers read a field or getter of another type, such as the language
  // enum.
  return {menu, [read] { return static_cast<T>(read(Settings())); }};
}

/// The label of a key row: the action, and for an axis the way it is pushed.
std::string KeyLabelTerm(const InputAction& action, Pole pole) {
  // For an axis action named Move, the negative pole gives CONTROLS/KEYS/Move/NEGATIVE and the
  // other gives CONTROLS/KEYS/Move/POSITIVE. An action that is no axis gets no suffix, whatever
  // its pole.
  std::string term = "CONTROLS/KEYS/" + action.name;
  if (action.isAxis) term += pole == Pole::Negative ? "/NEGATIVE" : "/POSITIVE";
  return term;
}

}  // namespace

DECLARE(UserSettingsMenu) {
  FIELDS(container, islandViewport, safeAreaIndicator, popupWidgetTemplate, popupExample,
         wideButtonTemplate, remapWidgetTemplate, keyGridTemplate, background,
         categoryDisplayContainer, categoryControls, categoryDisplay, categoryGraphics,
         categoryAudio, categoryDataCollection, confirmRestoreTransform, positionOffsetTransform,
         resetAudio);
  OPERATIONS(HandleClickOff, ConfirmDefaults);
}

DECLARE(WidgetArrowAnimator) {}

namespace {

// The campaign map's options open the settings by this.
[[maybe_unused]] const bool kSettingsHooked = [] {
  // This runs during static initialization, when no menu exists yet. The lambda therefore stores
  // nothing and finds the instance only when it is called.
  MenuHooks::openSettings = [](float backgroundAlpha) { UserSettingsMenu::Open(backgroundAlpha); };
  return true;
}();

}  // namespace

// Does nothing while no instance is registered. The empty manager is what makes OpenMenu centre
// the panel.
void UserSettingsMenu::Open(float backgroundAlpha) {
  if (_instance) _instance->OpenMenu({}, backgroundAlpha);
}

void UserSettingsMenu::Open(Ref<IslandUIManager> islandUIManager) {
  if (_instance) _instance->OpenMenu(islandUIManager, 0);
}

// The order matters: the rows are cloned from templates, so the popup example may go only after
// the last row is added, and the category layouts are gathered here for UpdatePadding to use at
// each opening.
void UserSettingsMenu::Initialize() {
  GeneratedMenu::Initialize();
  _instance = this;
  sceneObject->SetActive(false);
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);

  // Categories without a parent or a layout on it are skipped, so the list can be shorter than
  // four and a position in it does not identify a category. UpdatePadding takes the left padding
  // of whichever came first.
  categoryLayouts.clear();
  for (const Ref<Transform>& category :
       {categoryControls, categoryDisplay, categoryGraphics, categoryAudio}) {
    const Ref<Transform> parent = category ? category->Parent() : Ref<Transform>();
    if (const Ref<LayoutGroup> layout = parent ? parent->GetComponent<LayoutGroup>() : nullptr)
      categoryLayouts.push_back(layout);
  }
  if (safeAreaIndicator) safeAreaVisibility = safeAreaIndicator->GetComponent<IUIVisibility>();
  if (safeAreaVisibility) safeAreaVisibility->SetVisible(false, true);

  AddGraphicsRows();
  AddControlsRows();
  AddAudioRows();
  AddButton("SETTINGS/RESTORE_DEFAULTS", {this, &Self::ConfirmDefaults}, confirmRestoreTransform,
            wideButtonTemplate);
  // The example serves only as a model for the popups. Destroyed any earlier, it would leave the
  // later popup rows with nothing to copy.
  if (popupExample) Destroy(popupExample->sceneObject);

  // Only the float callback is filled in, so the state drives the panel through WriteSlide as its
  // value moves. The state does not exist before this point, which is why SlideValue and
  // OnGainedFocus test it.
  slideSide = AnimatedState::Create("slideSide", stateRoot.RootState(), {}, slideAnim);
  slideSide->Subscribe(Action<bool>(), Action<float>(this, &Self::WriteSlide));
}

void UserSettingsMenu::AddGraphicsRows() {
  // The full list of names is kept, hidden languages included, because a row's index is cast
  // directly to the Language enum. If entries 8 and 9 were dropped here, a language at index 10
  // would be stored as 8.
  std::vector<std::string> languages(UserSettings::LanguageDisplayNames.begin(),
                                     UserSettings::LanguageDisplayNames.end());
  const Ref<PopupWidget> language =
      AddPopupWidget("SETTINGS/LANGUAGE/NAME", std::move(languages), false,
                     Reader<int>(this, [](const UserSettings& s) { return s.GetLanguage(); }),
                     Writer<int>(this,
                                 [](UserSettings& s, int index) {
                                   s.SetLanguage(static_cast<UserSettings::Language>(index));
                                 }),
                     categoryGraphics);
  language->SetSuccessAudio(SoundID::settingChange);
  if (const Ref<PopupWidget_Popup> popup = language->Popup()) {
    popup->onOpened.Add(this, [this, popup] { HideUnofferedLanguages(popup); });
  }
  // No row is placed in the display category, as the video rows go under graphics, so its
  // container is switched off.
  if (categoryDisplayContainer) categoryDisplayContainer->sceneObject->SetActive(false);

  // A stored rate other than 60 shows as 30, and the record keeps its value until the player makes
  // a choice.
  AddMultiSelectWidget(
      "SETTINGS/VIDEO/FPS_LOCK", kFrameRates, false,
      Reader<int>(this, [](const UserSettings& s) { return s.targetFramerate == 60 ? 1 : 0; }),
      Writer<int>(this, [](UserSettings& s, int choice) { s.targetFramerate = choice ? 60 : 30; }),
      categoryGraphics)
      ->SetSuccessAudio(SoundID::settingChange);
  // The row shows the stored flag, which the blood shader follows.
  AddBoolWidget("SETTINGS/BLOOD", Reader<bool>(this, [](const UserSettings& s) { return s.blood; }),
                Writer<bool>(this, [](UserSettings& s, bool on) { s.SetShowBlood(on); }),
                categoryGraphics)
      ->SetSuccessAudio(SoundID::settingChange);

  if (!Platform::Is(EPlatform::PC)) return;
  // The state comes from the screen itself and not from the settings record, so the row also shows
  // a change of mode made elsewhere once it is refreshed.
  AddBoolWidget("SETTINGS/VIDEO/FULLSCREEN", {this, [] { return Screen::IsFullScreen(); }},
                {this, [](bool on) { return SetFullscreen(on); }}, categoryGraphics)
      ->SetSuccessAudio(SoundID::settingChange);
  AddResolutionWidget("SETTINGS/VIDEO/RESOLUTION", categoryGraphics,
                      popupWidgetTemplate ? popupWidgetTemplate->Popup() : nullptr);
}

void UserSettingsMenu::AddControlsRows() {
  // Over a level the panel slides aside for the gamepad screen; OnGainedFocus brings it back when
  // that screen gives the focus up.
  AddButton(ControlsGamepadMenu::GetTitleLocTerm(),
            {this,
             [this] {
               ControlsGamepadMenu::Open(false);
               if (OpenedFromLevel()) slideSide->SetActive(true);
               return true;
             }},
            categoryControls, wideButtonTemplate);
  AddBoolWidget("SETTINGS/CAMERA_INVERT_X",
                Reader<bool>(this, [](const UserSettings& s) { return s.invertGamePadCameraX; }),
                Writer<bool>(this, [](UserSettings& s, bool on) { s.invertGamePadCameraX = on; }),
                categoryControls)
      ->SetSuccessAudio(SoundID::settingChange);
  AddBoolWidget("SETTINGS/CAMERA_INVERT_Y",
                Reader<bool>(this, [](const UserSettings& s) { return s.invertGamePadCameraY; }),
                Writer<bool>(this, [](UserSettings& s, bool on) { s.invertGamePadCameraY = on; }),
                categoryControls)
      ->SetSuccessAudio(SoundID::settingChange);
  if (!Platform::Is(EPlatform::PC)) return;
  AddMultiSelectWidget(
      "SETTINGS/CLICK_MODE/NAME", kClickModes, true,
      Reader<int>(this,
                  [](const UserSettings& s) {
                    const int mode = static_cast<int>(s.GetCursorBehaviour());
                    // A stored behaviour beyond the three labels is shown as the first one.
                    // Reading does not alter the record.
                    return mode < std::ssize(kClickModes) ? mode : 0;
                  }),
      Writer<int>(this,
                  [](UserSettings& s, int mode) {
                    s.SetCursorBehaviour(static_cast<UserSettings::CursorBehaviour>(mode));
                  }),
      categoryControls)
      ->SetSuccessAudio(SoundID::settingChange);
  AddDesktopKeyRows();
}

// Without the templates or the controls category there are no key rows, and the list stays empty.
// All rows share one copy of the grid and belong to player 0, the same player whose mapping
// CloseMenu saves.
void UserSettingsMenu::AddDesktopKeyRows() {
  remapRows.clear();
  if (!remapWidgetTemplate || !keyGridTemplate || !categoryControls) return;
  const Ref<Transform> parent = InstantiateChild(categoryControls, keyGridTemplate)->transform;
  InputPlayer& player = InputPlayer::Get(0);
  const std::vector<InputAction>& actions = ControlScheme::Current().actions;
  // The level's keys: the keyboard's map that the player may change, binding by binding.
  for (const auto& map : player.maps.Of(ControllerType::Keyboard)) {
    if (!map->userAssignable || map->categoryId != 0) continue;
    for (size_t i = 0; i < map->bindings.size(); ++i) {
      const ControlBinding& binding = map->bindings[i];
      const auto same = [&](const ControlBinding& other) {
        return other.action == binding.action && other.pole == binding.pole;
      };
      // Counts the earlier bindings of the same action and pole, so rows with equal labels can be
      // told apart. If an action is bound at positions 2 and 5 of the map, the first row gets
      // number 1 and the second gets 2.
      const int number = 1 + static_cast<int>(std::count_if(map->bindings.begin(),
                                                            map->bindings.begin() + i, same));
      const Ref<ControlRemapWidget> row = AddRow(remapWidgetTemplate, parent);
      // The action is an index into the control scheme, and at() throws if the scheme has no such
      // entry. The row is given the binding's id rather than its position in the map.
      row->Initialize(KeyLabelTerm(actions.at(binding.action), binding.pole), number, &player,
                      BindingRef{map, binding.id});
      // Rebinding only marks the mapping as changed; CloseMenu writes it.
      row->onMappingChanged.Add(this, [this] { controlsDirty = true; });
      row->onStartListening.Add(this, [this, row] {
        StopListening(row);
        OnKeyListening(true);
      });
      row->onStopListening.Add(this, [this] { OnKeyListening(false); });
      remapRows.push_back(row);
    }
  }
}

void UserSettingsMenu::AddAudioRows() {
  // The pointer to the member is captured by value, so each row keeps its own volume field after
  // the loop has ended.
  for (const auto& [term, field] :
       {std::pair{"SETTINGS/AUDIO/SFX_VOLUME", &UserSettings::sfxVolume},
        std::pair{"SETTINGS/AUDIO/MUSIC_VOLUME", &UserSettings::musicVolume}}) {
    const Ref<IntWidget> row =
        AddIntWidget(term, Reader<int>(this, [field](const UserSettings& s) { return s.*field; }),
                     Writer<int>(this, [field](UserSettings& s, int volume) { s.*field = volume; }),
                     categoryAudio);
    row->incrementsCycle = false;
    row->SetMinMax(0, kMaxVolume);
    row->SetSuccessAudio(SoundID::settingChange);
  }
}

// Indexes beyond the options in use are ignored, so a shorter language list is no error.
void UserSettingsMenu::HideUnofferedLanguages(Ref<PopupWidget_Popup> popup) {
  auto& options = popup->Options();
  // The options are collected first and returned afterwards, because returning one can shift those
  // behind it: with option 8 gone, index 9 could name the option that used to be 10.
  std::vector<Ref<PopupWidgetOption>> hidden;
  for (const int index : kHiddenLanguages) {
    if (index < std::ssize(options.InUse())) hidden.push_back(options.InUse()[index]);
  }
  for (const Ref<PopupWidgetOption>& option : hidden) options.ReturnToPool(option);
}

// Each row gets its own copy of the popup, inactive until it is opened. The copy goes under the
// given override, or beside the example if there is none. With no example the row is returned
// without a popup.
Ref<PopupWidget> UserSettingsMenu::AddPopupWidget(
    std::string labelLocTerm, std::vector<std::string> values, bool wantsLocalizedValues,
    IntWidget::Getter getAction, IntWidget::Setter setAction,
    Ref<Transform> overrideParentTransform, Ref<Transform> popupTransformOverride) {
  const Ref<PopupWidget> row = AddRow(popupWidgetTemplate, overrideParentTransform);
  row->SetValues(std::move(values), wantsLocalizedValues);
  row->Initialize(std::move(labelLocTerm), std::move(getAction), std::move(setAction));
  if (popupExample) {
    const Ref<Transform> popupParent =
        popupTransformOverride ? popupTransformOverride : popupExample->transform->Parent();
    const Ref<PopupWidget_Popup> popup = InstantiateChild(popupParent, popupExample);
    row->SetPopup(popup);
    popup->sceneObject->SetActive(false);
  }
  return row;
}

// Unlike AddPopupWidget this gives the row no values, getter or setter; that side is left to the
// helper added to the row's object, which receives the label. A missing popup argument falls back
// to the common example.
Ref<ResolutionSelectWidgetHelper> UserSettingsMenu::AddResolutionWidget(
    std::string labelTerm, Ref<Transform> parentTransform, Ref<PopupWidget_Popup> popup) {
  const Ref<PopupWidget> row = AddRow(popupWidgetTemplate, parentTransform);
  const Ref<ResolutionSelectWidgetHelper> helper =
      row->sceneObject->AddComponent<ResolutionSelectWidgetHelper>();
  helper->Setup(std::move(labelTerm));
  row->SetSuccessAudio(SoundID::settingChange);
  if (const Ref<PopupWidget_Popup> example = popup ? popup : popupExample) {
    const Ref<PopupWidget_Popup> copy = InstantiateChild(example->transform->Parent(), example);
    row->SetPopup(copy);
    copy->sceneObject->SetActive(false);
  }
  return helper;
}

bool UserSettingsMenu::SetFullscreen(bool fullscreen) {
  const std::vector<Resolution>& list = Screen::display.resolutions;
  // With no modes to choose from the screen is left as it is.
  if (list.empty()) return true;
  // Relies on the list running from smallest to largest, as the last entry is taken for the
  // display's full size.
  const Resolution largest = list.back();
  if (fullscreen) {
    Screen::SetResolution(largest.width, largest.height, true);
    return true;
  }
  // A window already smaller than the display only leaves the full screen.
  if (Screen::Height() < largest.height || Screen::Width() < largest.width) {
    Screen::SetFullScreen(false);
    return true;
  }
  Resolution best{0, 0};
  for (const Resolution& entry : list) {
    // An entry replaces the best so far only if it is at least as large both ways, narrower than
    // the display and more than the margin below its height. On a 1920 by 1080 display the height
    // must be under 930, so 1600 by 900 is accepted and 1680 by 1050 is not. After 1280 by 800, an
    // entry of 1366 by 768 is passed over because it is lower.
    if (entry.width >= best.width && entry.height >= best.height && entry.width < largest.width &&
        entry.height < largest.height - kWindowedHeightMargin) {
      best = entry;
    }
  }
  // Nothing fitted, for example when the display lists a single mode, so the window keeps whatever
  // size leaving full screen gives it.
  if (best.width < 1 || best.height < 1) {
    Screen::SetFullScreen(false);
    return true;
  }
  Screen::SetResolution(best.width, best.height, false);
  return true;
}

void UserSettingsMenu::UpdateOccasionally(const Ref<Widget>& widget, bool includeDisabled) {
  // Callers need to ask in every frame; one that asks less often can miss the frames that divide
  // by 15.
  if (Time::Frame() % kOccasionalFrames != 0 || !widget) return;
  if (widget->sceneObject->IsActiveInHierarchy() && (includeDisabled || widget->IsEnabled()))
    widget->ForceUpdate();
}

// The checks go from the narrowest case to the widest: blocked input, a row awaiting its key, the
// frame in which such a wait ended, the grace time after opening, and only then closing. The grace
// time is unscaled, so it also runs out while game time stands still.
void UserSettingsMenu::HandleClickOff() {
  if (BlockingInput()) return;
  // A click beside the panel while a row waits for its key gives the wait up.
  if (keyListeners > 0) {
    StopListening({});
    SoundWrapper::PostEvent(SoundID::uiBack);
    return;
  }
  // The second click of a double click on the button that opened the panel lands beside it.
  if (KeyIsTaken() || openTime.UnscaledTimeSince() < kClickOffGrace) return;
  CloseMenu();
  SoundWrapper::PostEvent(SoundID::uiBack);
}

void UserSettingsMenu::OpenMenu(Ref<IslandUIManager> manager, float backgroundAlpha) {
  // Has to come first, because slideSide is made in Initialize and is dereferenced at the end of
  // this method without a check.
  MaybeInitialize();
  islandUIManager = manager;
  // Pivot and both anchors share this x, so an anchored x of 0 puts the panel's right edge on its
  // parent's right edge over a level, and centres it otherwise.
  const float pivotX = manager ? 1 : 0.5f;
  if (container) {
    container->SetPivot({pivotX, container->Pivot().y});
    container->SetAnchors({pivotX, container->AnchorMin().y}, {pivotX, container->AnchorMax().y});
    container->SetAnchoredPosition({0, container->AnchoredPosition().y});
  }
  if (manager && manager->islandViewfinder() && islandViewport) {
    // CloseMenu takes this viewport off again through the same manager, so each opening over a
    // level needs its close.
    manager->islandViewfinder()->Push(islandViewport);
  }
  // Set before UpdatePadding, which chooses between its two rules by this flag.
  centered = !manager;
  UpdatePadding();
  if (background) background->SetAlpha(backgroundAlpha);
  if (safeAreaVisibility) safeAreaVisibility->SetVisible(false, true);
  controlsDirty = false;
  if (visibility) visibility->SetVisible(true);
  sceneObject->SetActive(true);
  UIMenu::OpenMenu();
  // Values may have changed while the panel was hidden, so the rows are read again before the
  // layout is worked out.
  ForceUpdateAll();
  ForceChildLayoutUpdates(*transform);
  // Forced to its target so that a slide left over from the last visit to the gamepad screen does
  // not play out during this opening.
  slideSide->SetActive(false);
  slideSide->ForceToTarget();
}

// Disabling a row is what ends its wait. An empty argument spares none; a row that starts
// listening passes itself, so the others give way to it.
void UserSettingsMenu::StopListening(const Ref<ControlRemapWidget>& except) {
  for (const Ref<ControlRemapWidget>& row : remapRows) {
    if (row && row != except && row->IsListening()) row->SetEnabled(false);
  }
}

// Waiting rows are stopped before anything is saved or hidden. The object is not deactivated here,
// only its visibility is turned off, and islandUIManager is kept, so OpenedFromLevel gives the
// same answer until the next opening.
void UserSettingsMenu::CloseMenu() {
  StopListening({});
  UIMenu::CloseMenu();
  SaveIfDirty();
  // The flag is cleared as it is read, so closing twice writes the mapping once.
  if (std::exchange(controlsDirty, false)) Profile::SaveUserControlMapping(0);
  if (visibility) visibility->SetVisible(false);
  if (islandUIManager && islandUIManager->islandViewfinder() && islandViewport) {
    islandUIManager->islandViewfinder()->Remove(islandViewport);
  }
}

void UserSettingsMenu::OnGainedFocus() {
  UIMenu::OnGainedFocus();
  if (slideSide) slideSide->SetActive(false);
  if (visibility) visibility->SetVisible(true);
}

void UserSettingsMenu::SaveIfDirty() {
  if (Profile::userSettings && Profile::userSettings->Dirty()) Profile::SaveSettings();
}

// Only puts the question and returns at once, whatever the player will answer. SetDefaults runs
// from the OK button.
bool UserSettingsMenu::ConfirmDefaults() {
  ModalOverlay::GetInstance()
      ->Initialize("SETTINGS/RESTORE_WARNING/TITLE", "SETTINGS/RESTORE_WARNING/MESSAGE", true)
      .AddOKButton({this, &Self::SetDefaults})
      ->SetSuccessAudio(SoundEventReference(resetAudio.Name()));
  return true;
}

// The reset changes the record without going through the rows, so they have to be read again to
// show the defaults.
bool UserSettingsMenu::SetDefaults() {
  Profile::ResetUserSettings(true);
  SafeAreaChanged();
  ForceUpdateAll();
  return true;
}

// Brings the indicator up and lets it go again after a change, on a desktop only. While the safe
// area has focus SafeAreaFocusChanged is keeping it visible, and hiding it here would take it away
// from the player.
void UserSettingsMenu::SafeAreaChanged() {
  if (!Platform::Is(EPlatform::PC) || safeAreaFocus || !safeAreaVisibility) return;
  safeAreaVisibility->SetVisible(true, true);
  safeAreaVisibility->SetVisible(false);
}

void UserSettingsMenu::SafeAreaFocusChanged(bool hasFocus) {
  if (safeAreaVisibility) safeAreaVisibility->SetVisible(hasFocus);
  safeAreaFocus = hasFocus;
}

// Only an iPhone held in LandscapeRight gets an inset; a turn to another orientation sets it back
// to 0. The value is a fraction of the screen's width, which UpdatePadding converts.
void UserSettingsMenu::UpdateMobileSafeZone(Vec4 safeZone, DeviceOrientation deviceOrientation) {
  iPhonePadding =
      Platform::Is(EPlatform::IOSPhone) && deviceOrientation == DeviceOrientation::LandscapeRight
          ? safeZone.x
          : 0;
  UpdatePadding();
}

// Only the right padding is written and the left is only read, so repeated calls give the same
// result. Centred, the right side simply mirrors the left.
void UserSettingsMenu::UpdatePadding() {
  if (categoryLayouts.empty()) return;
  const float left = categoryLayouts[0]->padding.left;
  float right = 0;
  if (centered) {
    for (const Ref<LayoutGroup>& layout : categoryLayouts) layout->padding.right = left;
  } else {
    // Turns the inset into canvas units. An inset of 0.0625 on a screen 2400 wide at scale 2 gives
    // 75; with a left padding of 40 the categories get 35 on the right, and the restore button
    // gets the full 75. The lower bound on the scale prevents a division by zero.
    right = std::ceil(iPhonePadding * static_cast<float>(Screen::Width()) /
                      std::max(transform->WorldScale().x, 1e-6f));
    for (const Ref<LayoutGroup>& layout : categoryLayouts) layout->padding.right = right - left;
  }
  // The padding is a plain field, so writing it notifies nobody and the layouts have to be marked
  // by hand.
  for (const Ref<LayoutGroup>& layout : categoryLayouts) layout->SetLayoutDirty();
  if (confirmRestoreTransform) {
    if (const Ref<LayoutGroup> restore = confirmRestoreTransform->GetComponent<LayoutGroup>()) {
      restore->padding = {0, right, 0, 0};
      restore->SetLayoutDirty();
    }
  }
}

// Rows are placed under category parents of their own, so each of those is refreshed besides the
// common widget parent.
void UserSettingsMenu::ForceUpdateAll() {
  GeneratedMenu::ForceUpdateAll(widgetParent);
  for (const Ref<Transform>& parent :
       {categoryControls, categoryDisplay, categoryGraphics, categoryAudio, categoryDataCollection,
        confirmRestoreTransform}) {
    GeneratedMenu::ForceUpdateAll(parent);
  }
}

void UserSettingsMenu::ClearWidgets() {
  GeneratedMenu::ClearWidgets();
  for (const Ref<Transform>& parent : {confirmRestoreTransform, categoryControls, categoryDisplay,
                                       categoryGraphics, categoryAudio, categoryDataCollection}) {
    if (parent) DestroyChildren(parent);
  }
  // The rows were destroyed with their parents, so the list is emptied to keep StopListening and
  // RemapRows from going over them.
  remapRows.clear();
}

void UserSettingsMenu::OnCreate() {
  GeneratedMenu::OnCreate();
  Profile::OnSettingsLoaded.Add(this, [this] { ForceUpdateAll(); });
  // Kept in a member because OnDestroy needs the same action again to remove it from the detector.
  onSafeZoneChanged = {this, &Self::UpdateMobileSafeZone};
  MobileScreenDetector::onSafeZoneChanged.Add(onSafeZoneChanged);
}

void UserSettingsMenu::OnDestroy() {
  Profile::OnSettingsLoaded.RemoveAllOf(this);
  MobileScreenDetector::onSafeZoneChanged.Remove(onSafeZoneChanged);
  stateRoot.OnDestroy();
  // Cleared only if it still points here, so that destroying an older menu does not unregister one
  // that has since taken its place.
  if (_instance.Get() == this) _instance = {};
  GeneratedMenu::OnDestroy();
}

void UserSettingsMenu::OnEnable() {
  GeneratedMenu::OnEnable();
  ForceChildLayoutUpdates(*transform, Inactive::Include);
  MarkChildLayoutsForRebuild(*transform, Inactive::Include);
}

void UserSettingsMenu::Update() {
  GeneratedMenu::Update();
  // Advances slideSide; without it the panel would not slide.
  stateRoot.Update();
  // True in the frame of the opening and the one after it.
  if (openTime.FramesSince() <= 1) MarkChildLayoutsForRebuild(*transform);
}

void UserSettingsMenu::WriteSlide(float value) {
  if (!positionOffsetTransform) return;
  const Vec2 offset((OpenedFromLevel() ? kLevelSlide : kCentredSlide) * value, 0);
  // Both offsets get the same vector, so the panel moves without changing size. Over a level a
  // value of 0.5 shifts it by 150.
  positionOffsetTransform->SetOffsets(offset, offset);
}

// The count cannot fall below zero, so a stop without a start does no harm. The frame is noted
// because the key that ends a wait can still reach the menu in that frame: if the wait ends in
// frame 120, KeyIsTaken holds through 120 and is false in 121.
void UserSettingsMenu::OnKeyListening(bool listening) {
  keyListeners = std::max(0, keyListeners + (listening ? 1 : -1));
  if (!listening) lastListeningFrame = Time::Frame();
}

bool UserSettingsMenu::KeyIsTaken() const {
  return keyListeners > 0 || lastListeningFrame == Time::Frame();
}

bool UserSettingsMenu::HandleBackButton() {
  // Escape belongs to the row that listens: it ends the listening, not the menu.
  if (KeyIsTaken()) return true;
  return GeneratedMenu::HandleBackButton();
}

void UserSettingsMenu::Navigate(Vec2 direction) {
  // Otherwise a direction key pressed as the new binding would also move the focus off the row.
  if (!KeyIsTaken()) GeneratedMenu::Navigate(direction);
}

void WidgetArrowAnimator::MaybeInitialize() {
  // The flag is set before the look-ups, so the work is tried once even if the animator or the
  // graphic is not found, and a second call cannot subscribe twice.
  if (std::exchange(initialized, true)) return;
  const Ref<DistanceFieldAnimator> animator =
      GetComponentInParent<DistanceFieldAnimator>(Inactive::Include);
  const Ref<Graphic> graphic = GetComponentInChildren<Graphic>(Inactive::Include);
  if (!animator || !graphic) return;
  // Has to precede the use of disabled() below, whose result is dereferenced at once.
  animator->MaybeInitialize();
  // Components already on the graphic are reused, and one is added only where none exists.
  Ref<ColorModifier> tint = graphic->GetComponent<ColorModifier>();
  if (!tint) tint = graphic->sceneObject->AddComponent<ColorModifier>();
  Ref<CanvasGroup> group = graphic->GetComponent<CanvasGroup>();
  if (!group) group = graphic->sceneObject->AddComponent<CanvasGroup>();
  // At 0, enabled, the tint is 0.8 and the group 1; at 1, disabled, they are 0 and 0.4; halfway
  // they are 0.4 and 0.7. Both references are tested on each call because the subscription can
  // outlast the graphic.
  animator->disabled()->anim->Subscribe({this, [tint, group](float x) {
                                           if (tint) tint->alpha(Lerp(0.8f, 0.0f, x));
                                           if (group) group->alpha = Lerp(1.0f, 0.4f, x);
                                         }});
}

}  // namespace skerwind
