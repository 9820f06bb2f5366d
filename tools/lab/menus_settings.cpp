#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene.h"
#include "engine/gfx/screen.h"
#include "engine/input/control_scheme.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/settings/user_settings_menu.h"
#include "game/platform/device/platform.h"
#include "game/profile/controls/control_remap_widget.h"
#include "game/profile/controls/controls_gamepad_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/widgets/int_widget.h"
#include "game/uikit/widgets/multi_select_widget.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr int kMostNotches = 40;
constexpr float kFingerPush = 120;  ///< Pixels.
/// The menus take a pad's direction again only after a pause, in seconds.
constexpr float kPadPause = 0.4f;

/// The settings' row of that label, wherever it stands in the panel.
template <class W = Widget>
Ref<W> Row(std::string_view term) {
  for (const Ref<W>& widget : UserSettingsMenu::Instance()->GetComponentsInChildren<W>()) {
    if (widget->localize && widget->localize->Term() == term) return widget;
  }
  Fail("the settings have no row '{}'", term);
}

UserSettings& Settings() { return *Profile::userSettings; }

/// With the pointer, the wheel over the panel until the row stands inside its view.
void ScrollTo(MenuWalk& walk, const Ref<Widget>& row) {
  const Ref<RectTransform> view =
      UserSettingsMenu::Instance()->scrollRect->GetComponent<RectTransform>();
  walk.hands.Move(walk.PointOf(view->sceneObject));
  for (int notch = 0; notch < kMostNotches; ++notch) {
    Canvas::UpdateAll();
    const Rect shown = view->BoundsIn(nullptr);
    const Rect place = row->GetComponent<RectTransform>()->BoundsIn(nullptr);
    if (place.YMin() >= shown.YMin() && place.YMax() <= shown.YMax()) return;
    const bool below = place.YMin() < shown.YMin();
    if (walk.options.device == "desktop") {
      walk.hands.Wheel(below ? -1 : 1);
    } else {
      // A finger pushes the list a little at a time, slowly enough that it does not fly on.
      const Vec2 centre = walk.PointOf(view->sceneObject);
      const Vec2 push(0, below ? -kFingerPush : kFingerPush);
      walk.hands.Drag(centre, centre + push);
    }
    walk.Wait(0.3f);
  }
  Fail("the settings never scrolled to '{}'", row->sceneObject->Name());
}

/// The row in reach of the walk's hands: the pad's focus on it, or the list scrolled to it.
void Reach(MenuWalk& walk, const Ref<Widget>& row) {
  if (walk.options.pad) {
    walk.FocusByPad(row);
  } else if (row->GetComponentInParent<UserSettingsMenu>(Inactive::Include)) {
    ScrollTo(walk, row);
  }
}

void Press(MenuWalk& walk, const Ref<Widget>& row) {
  Reach(walk, row);
  walk.Press(row);
}

enum class Way { Left, Right };

/// One step of a row: its arrow by pointer or finger, or the pad's left or right on it.
void Step(MenuWalk& walk, const Ref<IntWidget>& row, Way way) {
  Reach(walk, row);
  if (walk.options.pad) {
    walk.hands.Pad(way == Way::Right ? PadElement::Right : PadElement::Left);
    walk.Wait(kPadPause);
  } else {
    walk.Press(
        row->transform->Find(way == Way::Right ? "Face/Value/Up" : "Face/Value/Down")->sceneObject);
  }
}

void Expect(bool holds, std::string_view what) {
  if (!holds) Fail("the settings walk: {}", what);
}

/// The settings from the main menu: the language list, the frame lock, blood, both volumes, the
/// camera's inversion, the gamepad screen and its layout, a key rebound (with a refusal), the
/// defaults restored, and the file written once on the way out.
void WalkSettings(MenuWalk& walk) {
  walk.Press("UI/COMMON/SETTINGS");
  walk.Until("the settings", [] { return MenuWalk::TopMenu() == UserSettingsMenu::Instance(); });
  walk.Wait(0.5f);
  walk.Screen("settings");

  Press(walk, Row("SETTINGS/LANGUAGE/NAME"));
  walk.Wait(0.5f);
  walk.Screen("settings-language");
  walk.Back();

  if (Platform::Is(EPlatform::PC)) {
    Press(walk, Row("SETTINGS/VIDEO/FULLSCREEN"));
    Expect(engine::Screen::IsFullScreen(), "the game went full screen");
    Press(walk, Row("SETTINGS/VIDEO/FULLSCREEN"));
    Expect(!engine::Screen::IsFullScreen(), "the game left the full screen");
    Press(walk, Row("SETTINGS/VIDEO/RESOLUTION"));
    walk.Screen("settings-size");
    walk.Back();
  }
  Step(walk, Row<IntWidget>("SETTINGS/VIDEO/FPS_LOCK"), Way::Right);
  Expect(Settings().targetFramerate == 60, "the frame lock went to 60");
  Press(walk, Row("SETTINGS/BLOOD"));
  Expect(!Settings().blood, "blood went off");
  Press(walk, Row("SETTINGS/CAMERA_INVERT_X"));
  Expect(Settings().invertGamePadCameraX, "the view's turning was inverted");
  for (const char* volume : {"SETTINGS/AUDIO/SFX_VOLUME", "SETTINGS/AUDIO/MUSIC_VOLUME"}) {
    Step(walk, Row<IntWidget>(volume), Way::Left);
    Step(walk, Row<IntWidget>(volume), Way::Left);
  }
  Expect(Settings().sfxVolume == 8 && Settings().musicVolume == 8, "both volumes went to 8");
  walk.Screen("settings-changed");

  Press(walk, Row("CONTROLS/GAMEPAD/NAME"));
  walk.Until("the gamepad screen",
             [] { return MenuWalk::TopMenu() == ControlsGamepadMenu::Instance(); });
  walk.Wait(0.5f);
  walk.Screen("gamepad");
  Step(walk, ControlsGamepadMenu::Instance()->LayoutWidget(), Way::Right);
  Expect(Settings().gamepadLayout == UserSettings::GamepadLayout::QuickSelect,
         "the pad's layout went to quick select");
  walk.Wait(0.5f);
  walk.Screen("gamepad-quick-select");
  walk.Back();
  walk.Until("the settings again",
             [] { return MenuWalk::TopMenu() == UserSettingsMenu::Instance(); });

  // The keys are a desktop's, and a pad types none.
  if (walk.options.device == "desktop" && !walk.options.pad) {
    const int squad1 = ControlScheme::Current().ActionId("SelectSquad1");
    Ref<ControlRemapWidget> key;
    for (const Ref<ControlRemapWidget>& row : UserSettingsMenu::Instance()->RemapRows())
      if (row->ElementMap() && row->ElementMap()->action == squad1) key = row;
    Expect(key != nullptr, "a key row for the first squad");
    Press(walk, key);
    walk.Screen("settings-key-listening");
    walk.hands.Key(KeyCode::P);
    Expect(key->IsListening(), "the pause key was refused");
    walk.hands.Key(KeyCode::K);
    walk.Wait(0.3f);
    Expect(!key->IsListening() && key->ElementMap()->Key() == KeyCode::K,
           "the first squad went to K");
    walk.Screen("settings-key-bound");
  }

  Press(walk, Row("SETTINGS/RESTORE_DEFAULTS"));
  walk.Screen("settings-restore");
  walk.Press("UI/COMMON/OK");
  walk.Wait(0.6f);
  Expect(!Settings().invertGamePadCameraX && Settings().sfxVolume == 10, "the defaults came back");
  Expect(Settings().gamepadLayout == UserSettings::GamepadLayout::QuickSelect,
         "the pad's layout stayed");
  walk.Back();
}

const RegisterMenuStretch kSettings({40, "settings", WalkSettings});

}  // namespace
}  // namespace lab
