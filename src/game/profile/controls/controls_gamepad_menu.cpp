/*
 * Shows one of three pad pictures with the objects of the chosen button layout, and lets the
 * player switch that layout. OnGameAwake has to run first: it records the single instance that
 * Open needs, picks a first picture and subscribes to three events. Controller changes choose the
 * picture for PC and mobile, platform changes redraw the screen, and settings updates swap the
 * layout's objects. A choice in the widget goes into Profile::userSettings, which CloseMenu saves
 * only if Open asked for it.
 */
#include "game/profile/controls/controls_gamepad_menu.h"

#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/input/control_scheme.h"
#include "game/foundation/audio/sound_id.h"
#include "game/input/input_helpers.h"
#include "game/input/input_map_helpers.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/widgets/multi_select_widget.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "CONTROLS/GAMEPAD/NAME"},
    {engine::RequireContent::Kind::Text, "CONTROLS/TITLE"},
    {engine::RequireContent::Kind::Text, "CONTROLS/GAMEPAD/LAYOUT/DEFAULT"},
    {engine::RequireContent::Kind::Text, "CONTROLS/GAMEPAD/LAYOUT/QUICK_SELECT"}};
}  // namespace

namespace skerwind {
namespace {

using namespace InputMapHelpers::JoystickGuids;

constexpr std::string_view kPlayStationPads[] = {DualShock2, DualShock3, DualShock4};
constexpr std::string_view kSwitchPads[] = {SwitchJCDual, SwitchJCPro};

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

DECLARE(ControlsGamepadMenu) {
  FIELDS(titleLoc, gamepadRoot, ps4Gamepad, switchGamePad, xboxOneGamepad, tvScaledPlatforms,
         classicOnlyObjects, quickSelectOnlyObjects);
}

DECLARE(ControlsKeyboardMenu) {}

std::string ControlsGamepadMenu::GetTitleLocTerm() {
  return Platform::Is(EPlatform::PC) || Platform::Is(EPlatform::Mobile) ? "CONTROLS/GAMEPAD/NAME"
                                                                        : "CONTROLS/TITLE";
}

void ControlsGamepadMenu::Open(bool saveOnExit) {
  if (!instance) {
    Log::Error("The gamepad screen was opened before it was set up");
    return;
  }
  instance->saveOnExit = saveOnExit;
  instance->sceneObject->SetActive(true);
  instance->OpenMenu();
}

// Identifiers found in neither table fall back to the Xbox picture, so an unknown pad still gets
// one.
ControlsGamepadMenu::Picture ControlsGamepadMenu::PictureForHardware(std::string_view guid) {
  if (std::ranges::find(kPlayStationPads, guid) != std::end(kPlayStationPads)) return Picture::PS4;
  if (std::ranges::find(kSwitchPads, guid) != std::end(kSwitchPads)) return Picture::Switch;
  return Picture::XboxOne;
}

void ControlsGamepadMenu::OnGameAwake() {
  instance = this;
  visibilities = GetComponentsInChildren<IUIVisibility>(Inactive::Include);
  for (const Ref<IUIVisibility>& visibility : visibilities) visibility->SetVisible(false, true);
  // Set before the call below, which returns early when the current controller is no joystick; PC
  // and mobile then still have a picture to show.
  pcGamepad = xboxOneGamepad;
  OnControllerTypeChanged(InputHelpers::GetControllerType());
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);

  widget = GetComponentInChildren<MultiSelectWidget>(Inactive::Include);
  if (widget) {
    widget->incrementsCycle = false;
    // The widget's index is cast straight to and from GamepadLayout, so the order of these terms
    // has to follow the enum's values.
    widget->SetValues({"CONTROLS/GAMEPAD/LAYOUT/DEFAULT", "CONTROLS/GAMEPAD/LAYOUT/QUICK_SELECT"},
                      true);
    widget->Initialize(
        "CONTROLS/GAMEPAD/NAME",
        {this,
         [] {
           return Profile::userSettings ? static_cast<int>(Profile::userSettings->gamepadLayout)
                                        : 0;
         }},
        {this, [](int index) {
           Profile::userSettings->gamepadLayout = static_cast<UserSettings::GamepadLayout>(index);
           Profile::userSettings->ProcessUpdate(true);
           return true;
         }});
    widget->SetSuccessAudio(SoundID::settingChange);
    widget->ForceUpdate();
  }

  UpdateDisplay();
  Platform::onPlatformUpdated.Add(this, &Self::UpdateDisplay);
  // Settings that are already there are applied by hand, since the subscription below only hears
  // of later updates.
  if (Profile::userSettings) ApplyLayout(*Profile::userSettings);
  UserSettings::onUpdated.Add(this, &Self::ApplyLayout);
}

void ControlsGamepadMenu::OnGainedFocus() {
  UIMenu::OnGainedFocus();
  for (const Ref<IUIVisibility>& visibility : visibilities) visibility->SetVisible(true);
  if (widget) widget->ForceUpdate();
}

void ControlsGamepadMenu::CloseMenu() {
  UIMenu::CloseMenu();
  for (const Ref<IUIVisibility>& visibility : visibilities) visibility->SetVisible(false);
  if (saveOnExit && Profile::userSettings && Profile::userSettings->Dirty()) {
    Profile::SaveSettings();
  }
  // The request to save lasts for one opening.
  saveOnExit = false;
}

// Undoes the subscriptions made in OnGameAwake, so that no event calls into a destroyed menu.
void ControlsGamepadMenu::OnDestroy() {
  InputHelpers::onControllerTypeChanged.Remove(this, &Self::OnControllerTypeChanged);
  Platform::onPlatformUpdated.Remove(this, &Self::UpdateDisplay);
  UserSettings::onUpdated.Remove(this, &Self::ApplyLayout);
  // Another menu that has since become the instance is left in place.
  if (instance.Get() == this) instance = {};
  UIMenu::OnDestroy();
}

// Only PC and mobile follow the pad in the player's hands; the named consoles have a fixed
// picture, whatever is connected.
Ref<SceneObject> ControlsGamepadMenu::CurrentPicture() const {
  if (Platform::Is(EPlatform::PS4)) return ps4Gamepad;
  if (Platform::Is(EPlatform::XboxOne)) return xboxOneGamepad;
  if (Platform::Is(EPlatform::Switch)) return switchGamePad;
  if (Platform::Is(EPlatform::PC | EPlatform::Mobile)) return pcGamepad;
  return xboxOneGamepad;
}

void ControlsGamepadMenu::OnControllerTypeChanged(ControllerType type) {
  // A switch to the keyboard or mouse keeps the picture of the last pad.
  if (type != ControllerType::Joystick) return;
  const Controller* controller = InputHelpers::GetController();
  if (controller && controller->type == ControllerType::Joystick) {
    // On PC, a DualShock4 identifier gives Picture::PS4, so pcGamepad becomes ps4Gamepad and
    // UpdateDisplay turns on that object alone.
    switch (PictureForHardware(ControlScheme::Current().HardwareGuid(controller->model))) {
      case Picture::PS4:
        pcGamepad = ps4Gamepad;
        break;
      case Picture::Switch:
        pcGamepad = switchGamePad;
        break;
      case Picture::XboxOne:
        pcGamepad = xboxOneGamepad;
        break;
    }
  }
  UpdateDisplay();
}

void ControlsGamepadMenu::UpdateDisplay() {
  // pcGamepad usually points to one of the other three, so all are turned off before the current
  // one is turned on; the other order could hide it again.
  for (const Ref<SceneObject>& picture : {switchGamePad, ps4Gamepad, xboxOneGamepad, pcGamepad}) {
    SetActive(picture, false);
  }
  CurrentPicture()->SetActive(true);
  if (titleLoc) titleLoc->SetTerm(GetTitleLocTerm());
  const float scale = Platform::Is(tvScaledPlatforms) ? kTvScale : 1;
  gamepadRoot->SetLocalScale({scale, scale, 1});
}

void ControlsGamepadMenu::ApplyLayout(UserSettings& settings) {
  // Any value other than Classic shows the quick-select objects.
  const bool classic = settings.gamepadLayout == UserSettings::GamepadLayout::Classic;
  for (const Ref<SceneObject>& object : classicOnlyObjects) SetActive(object, classic);
  for (const Ref<SceneObject>& object : quickSelectOnlyObjects) SetActive(object, !classic);
}

void ControlsKeyboardMenu::Initialize() {
  GeneratedMenu::Initialize();
  // Comes after the base class has finished its own setup on the object.
  Destroy(sceneObject);
}

}  // namespace skerwind
