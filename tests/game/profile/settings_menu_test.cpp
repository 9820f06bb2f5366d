/*
 * Exercises the settings menu and its gamepad screen from the rows, volumes and key bindings to
 * the placement over a level and the full screen switch. The fixture builds the menu system and
 * gives each test the menu and a recorder of posted sounds. Tests open the menu, work the widgets
 * through their handlers or through posted input, run frames so that the effects show, and then
 * compare settings, texts and sounds. Changes act in memory at once and reach the disk when a menu
 * closes, so the checks of saved files come after a close and a Settle.
 */
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/gfx/screen.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/input/input_map_remap_utils.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/menus/settings/user_settings_menu.h"
#include "game/profile/controls/control_remap_widget.h"
#include "game/profile/controls/controls_gamepad_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/graphics/color_modifiers.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/int_widget.h"
#include "game/uikit/widgets/popup_widget.h"
#include "game/uikit/widgets/popup_widget_option.h"
#include "profile_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// The menu system of the main scene, set up as the game sets it up, over a profile of its own.
struct SettingsMenuTest : ProfileTest {
  void SetUp() override {
    ProfileTest::SetUp();
    system = Spawn("extends: MenuSystem");
    // As the main scene holds them.
    const Ref<Transform> menus = system->transform->Find("MenuCanvas/SafeZone/Menus");
    for (const char* screen : {"SettingsMenu", "ControlsGamepadScreen"})
      Instantiate(Assets::FindTemplate(screen), menus)->SetActive(false);
    // The hooks run only after both screens hang under the menus. The screens were switched off
    // above, so Inactive::Include is needed to reach them, and the menu's instance is read after
    // the hooks have run.
    for (const Ref<IGameSetup>& hook :
         system->GetComponentsInChildren<IGameSetup>(Inactive::Include))
      hook->OnGameAwake();
    menu = UserSettingsMenu::Instance();
    ASSERT_TRUE(menu);
    RunFrames(2);
    // Drops the sounds of the set-up, since tests compare the complete list of what was posted.
    sounds.Take();
  }
  // Runs before the destructors, so the static pool has let go of its overlays by the time the
  // base class resets the world.
  void TearDown() override { ModalOverlayPool::pool = {}; }

  /// The widget of the row with that label term, wherever it stands.
  template <class W = Widget>
  Ref<W> Row(std::string_view term) const {
    // Rows that are switched off count too, and widgets without a label are passed over. Naming a
    // widget type gives access to its handlers, as in Row<IntWidget>.
    for (const Ref<W>& widget : menu->GetComponentsInChildren<W>(Inactive::Include)) {
      if (widget->localize && widget->localize->Term() == term) return widget;
    }
    Fail("No row {}", term);
  }
  static void Click(const Ref<Component>& control) {
    // As a press does.
    const Ref<UIClickable> clickable = control->GetComponent<UIClickable>();
    // A handler may hang on either of the two callbacks, so both are invoked. The control must
    // carry the UIClickable on its own object, as the pointer is not checked.
    clickable->onClick();
    clickable->onClickEvent();
    RunFrames(1);
  }
  static void Key(KeyCode key) {
    // Press and release are queued together, and frames run until the queue is empty, so both have
    // been handled when the call returns.
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
    while (HasPendingInput()) RunFrames();
  }
  static UserSettings& Settings() { return *Profile::userSettings; }
  bool SettingsOnDisk() const { return OnDisk(UserSettings::defaultFileName).has_value(); }
  /// What the key rows posted, without the focus that a key press brings.
  std::vector<std::string> KeySounds() {
    // Taking the sounds also clears the record, so a later call reports only what was posted after
    // this one.
    std::vector<std::string> keys = sounds.Take();
    std::erase(keys, "UI/Menu/HoverGamepad");
    return keys;
  }
  void Close() {
    // Closing only starts the save; Settle then waits for it, so that a check of the disk right
    // after this call sees the result.
    menu->CloseMenu();
    Settle();
  }

  Ref<SceneObject> system;
  Ref<UserSettingsMenu> menu;
  test::PostedSounds sounds;
};

TEST_F(SettingsMenuTest, TheRowsStandInTheirCategoriesWithTheDesktopRows) {
  const auto terms = [](const Ref<Transform>& parent) {
    std::vector<std::string> found;
    for (const Ref<Widget>& widget : parent->GetComponentsInChildren<Widget>(Inactive::Include)) {
      // Key rows are left out because their number follows the keyboard map; they are counted
      // against it further down.
      if (!widget->GetComponent<ControlRemapWidget>()) found.push_back(widget->localize->Term());
    }
    return found;
  };
  EXPECT_THAT(terms(menu->categoryGraphics),
              ElementsAre("SETTINGS/LANGUAGE/NAME", "SETTINGS/VIDEO/FPS_LOCK", "SETTINGS/BLOOD",
                          "SETTINGS/VIDEO/FULLSCREEN", "SETTINGS/VIDEO/RESOLUTION"));
  EXPECT_THAT(terms(menu->categoryControls),
              ElementsAre("CONTROLS/GAMEPAD/NAME", "SETTINGS/CAMERA_INVERT_X",
                          "SETTINGS/CAMERA_INVERT_Y", "SETTINGS/CLICK_MODE/NAME"));
  EXPECT_THAT(terms(menu->categoryAudio),
              ElementsAre("SETTINGS/AUDIO/SFX_VOLUME", "SETTINGS/AUDIO/MUSIC_VOLUME"));
  EXPECT_THAT(terms(menu->confirmRestoreTransform), ElementsAre("SETTINGS/RESTORE_DEFAULTS"));
  // One key row for each binding of the level's keyboard map.
  int bindings = 0;
  for (const auto& map : InputPlayer::Get().maps.Of(ControllerType::Keyboard))
    if (map->userAssignable && map->categoryId == 0) bindings += std::ssize(map->bindings);
  EXPECT_EQ(std::ssize(menu->RemapRows()), bindings);
  // Without this bound the comparison above would also hold for an empty map and a menu with no
  // key rows, as 0 equals 0.
  EXPECT_GT(bindings, 10);
}

TEST_F(SettingsMenuTest, AChangeAppliesAtOnceAndIsWrittenOnlyWhenTheMenuClosesChanged) {
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  Close();
  EXPECT_FALSE(SettingsOnDisk()) << "closing without a change writes nothing";

  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  const Ref<IntWidget> frameRate = Row<IntWidget>("SETTINGS/VIDEO/FPS_LOCK");
  frameRate->IncrementHandler();
  EXPECT_EQ(Settings().targetFramerate, 60);
  EXPECT_EQ(Screen::targetFrameRate, 60);
  // 60 is the last step, so this press leaves the value alone and posts the error sound where the
  // first one posted the toggle sound.
  frameRate->IncrementHandler();
  EXPECT_EQ(Settings().targetFramerate, 60) << "the lock does not wrap";
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/Toogle", "UI/InGame/Error"));
  EXPECT_FALSE(SettingsOnDisk());
  Close();
  EXPECT_TRUE(SettingsOnDisk());
  EXPECT_FALSE(Settings().Dirty());
}

TEST_F(SettingsMenuTest, AClickBesideThePanelClosesItButNotTheSecondClickOfTheOpening) {
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  // Only two frames have passed since the opening, so this click is ignored. After half a second
  // the same call closes the menu.
  menu->HandleClickOff();
  EXPECT_TRUE(UIManager::Instance()->StackContains(*menu));
  RunFor(0.5f);
  sounds.Take();
  menu->HandleClickOff();
  EXPECT_FALSE(UIManager::Instance()->StackContains(*menu));
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/Back"));
}

TEST_F(SettingsMenuTest, TheVolumesStopAtTheirEndsAndTheirArrowsFade) {
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  const Ref<IntWidget> effects = Row<IntWidget>("SETTINGS/AUDIO/SFX_VOLUME");
  // The volume already stands at its upper end of 10, so the press is refused and the error is the
  // only sound.
  effects->IncrementHandler();
  EXPECT_EQ(Settings().sfxVolume, 10);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  // The arrows fade over time, so their opacity is read once the fade has finished: about 0.4 for
  // the direction that is blocked, 1 for the one still open.
  RunFor(1);
  const auto arrow = [&](const char* path) {
    return effects->transform->Find(path)->GetComponent<CanvasGroup>()->alpha;
  };
  EXPECT_NEAR(arrow("Face/Value/Up/Ink"), 0.4f, 0.01f);
  EXPECT_NEAR(arrow("Face/Value/Down/Ink"), 1, 0.01f);
  // The arrow keeps the one colour effect that its row gives it, in the sea's colour.
  const std::vector<Ref<ColorModifier>> tints =
      effects->transform->Find("Face/Value/Down/Ink")->GetComponents<ColorModifier>();
  ASSERT_EQ(tints.size(), 1u);
  EXPECT_NEAR(tints[0]->alpha(), 0.8f, 0.01f);
  // 0x5D is 93, so the green channel should be 93 / 255, about 0.365. The tolerance of 0.001 is
  // smaller than one colour step, 1 / 255 or about 0.004, so a neighbouring shade fails.
  EXPECT_NEAR(tints[0]->color().g, 0x5D / 255.0f, 1e-3f);
  effects->DecrementHandler();
  EXPECT_EQ(Settings().sfxVolume, 9);
  RunFor(1);
  EXPECT_NEAR(arrow("Face/Value/Up/Ink"), 1, 0.01f);
}

TEST_F(SettingsMenuTest, TheLanguageListLeavesOutBothChineseLanguages) {
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  const Ref<PopupWidget> language = Row<PopupWidget>("SETTINGS/LANGUAGE/NAME");
  // One current language is on offer and the other is not. The list must hold the same ten entries
  // in both cases, so a current language that is left out does not slip back in.
  for (const auto current :
       {UserSettings::Language::German, UserSettings::Language::ChineseSimplified}) {
    Settings().SetLanguage(current);
    language->ClickHandler();
    RunFrames(2);
    std::vector<std::string> offered;
    for (const Ref<PopupWidgetOption>& option : language->Popup()->Options().InUse())
      offered.push_back(option->text->GetText());
    EXPECT_EQ(offered.size(), 10u);
    EXPECT_THAT(offered, Not(Contains(UserSettings::LanguageDisplayNames[8])));
    EXPECT_THAT(offered, Not(Contains(UserSettings::LanguageDisplayNames[9])));
    // The popup is closed so that the second pass opens it anew under the other language.
    language->Popup()->CloseMenu();
    RunFrames(2);
  }
}

TEST_F(SettingsMenuTest, RestoringTheDefaultsShowsThemAtOnceButKeepsTheKeys) {
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  // The two settings stand for the two outcomes: the inverted camera goes back to its default,
  // while the gamepad layout survives the restore.
  Settings().invertGamePadCameraX = true;
  Settings().gamepadLayout = UserSettings::GamepadLayout::QuickSelect;
  // The settings were written directly, past the widgets. The rows have to take over the new
  // values first, or the camera row could show its default at the end without having been
  // refreshed.
  menu->ForceUpdateAll();
  const Ref<ControlRemapWidget> first = menu->RemapRows().front();
  const BindingRef bound = first->ElementMap();
  // Puts K in place of the bound key and keeps the binding's id, action, range and pole, so the
  // same row still finds it after the restore.
  bound.map->ReplaceOrCreate(
      {bound.id, bound->action, static_cast<int>(KeyCode::K), bound->range, bound->pole});
  Click(Row("SETTINGS/RESTORE_DEFAULTS"));
  const Ref<ModalOverlay> dialog = ModalOverlayPool::pool.InUse().back();
  EXPECT_EQ(dialog->titleLocalize->Term(), "SETTINGS/RESTORE_WARNING/TITLE");
  const std::vector<Ref<ButtonWidget>> buttons =
      dialog->widgetParent->GetComponentsInChildren<ButtonWidget>();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->localize->Term(), "UI/COMMON/CANCEL");
  sounds.Take();
  // The first button was just checked to be the cancel button, so the second one confirms.
  Click(buttons[1]);
  EXPECT_FALSE(Settings().invertGamePadCameraX);
  EXPECT_EQ(Settings().gamepadLayout, UserSettings::GamepadLayout::QuickSelect);
  EXPECT_FALSE(Row<BoolWidget>("SETTINGS/CAMERA_INVERT_X")->GetValue());
  EXPECT_THAT(sounds.Take(), Contains("UI/Menu/ResetSettings"));
  EXPECT_EQ(first->ElementMap()->Key(), KeyCode::K);
}

/// A key row: a click makes it listen, a menu's key is refused, Escape gives up without closing
/// the settings, and a free key is bound, shown, and saved with the control map on close.
TEST_F(SettingsMenuTest, AKeyRowListensRefusesTheMenusKeysAndBindsAFreeOne) {
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  const int squad1 = ControlScheme::Current().ActionId("SelectSquad1");
  // The row is looked up by its action, so the test does not depend on where the row stands in the
  // list.
  const auto found = std::ranges::find_if(
      menu->RemapRows(), [&](const auto& row) { return row->ElementMap()->action == squad1; });
  ASSERT_NE(found, menu->RemapRows().end());
  const Ref<ControlRemapWidget> row = *found;
  EXPECT_EQ(row->valueText->GetText(), "1");

  Click(row);
  EXPECT_TRUE(row->IsListening());
  EXPECT_EQ(row->valueText->GetText(), ControlRemapWidget::kListeningText);
  Key(KeyCode::P);  // Pauses the level, in the menus' own map.
  EXPECT_TRUE(row->IsListening());
  EXPECT_EQ(row->valueText->GetText(), ControlRemapWidget::kListeningText);
  Key(KeyCode::Escape);
  // Gives a close set off by the same Escape the time to show before the stack is checked.
  RunFrames(2);
  EXPECT_FALSE(row->IsListening());
  EXPECT_TRUE(UIManager::Instance()->StackContains(*menu)) << "Escape only ends the listening";
  EXPECT_EQ(row->ElementMap()->Key(), KeyCode::Alpha1);
  EXPECT_THAT(KeySounds(),
              ElementsAre("UI/Menu/KeyValueSelection", "UI/Menu/KeyValueHardFail", "UI/Menu/Back"));

  Click(row);
  Key(KeyCode::K);
  EXPECT_FALSE(row->IsListening());
  EXPECT_EQ(row->ElementMap()->Key(), KeyCode::K);
  EXPECT_EQ(row->valueText->GetText(), "K");
  EXPECT_THAT(KeySounds(), ElementsAre("UI/Menu/KeyValueSelection", "UI/Menu/KeyValueAssignment"));

  // One row waits at a time, and a click beside the panel gives the wait up, not the settings.
  const Ref<ControlRemapWidget> other = menu->RemapRows().front();
  Click(row);
  EXPECT_EQ(row->valueText->GetColor(), ControlRemapWidget::kListeningColor);
  // Clicking a second row ends the first one's wait without binding anything to it.
  Click(other);
  EXPECT_FALSE(row->IsListening());
  EXPECT_TRUE(other->IsListening());
  menu->HandleClickOff();
  RunFrames(2);
  EXPECT_FALSE(other->IsListening());
  // The first row lost its wait to another row and the second to the click outside. Both must
  // return to the same resting colour, and the bound on red rules out a bright one.
  EXPECT_EQ(row->valueText->GetColor(), other->valueText->GetColor());
  EXPECT_NE(row->valueText->GetColor(), ControlRemapWidget::kListeningColor);
  EXPECT_LT(row->valueText->GetColor().r, 0.5f) << "the key stays in ink";
  EXPECT_TRUE(UIManager::Instance()->StackContains(*menu));
  Close();
  EXPECT_TRUE(OnDisk(Profile::GetUserControlMappingFilename(0)).has_value());
  // The keys go to a file of their own. No setting was changed here, so the settings file must
  // still be missing.
  EXPECT_FALSE(SettingsOnDisk());

  // The next run reads the key back.
  InputPlayer::Get().maps.LoadDefaults(ControllerType::Keyboard);
  EXPECT_EQ(
      InputMapRemapUtils::GetActionElementMap(InputPlayer::Get(), squad1, Pole::Positive)->Key(),
      KeyCode::Alpha1);
  Reload();
  EXPECT_EQ(
      InputMapRemapUtils::GetActionElementMap(InputPlayer::Get(), squad1, Pole::Positive)->Key(),
      KeyCode::K);
}

/// From a level the panel stands at the right edge and the island is framed beside it; the pad
/// screen pushes the panel aside while it is open, and closing gives the island its view back.
TEST_F(SettingsMenuTest, OverALevelThePanelStandsRightAndTheIslandKeepsTheRest) {
  const Ref<SceneObject> level = Spawn(R"({components: {IslandUIManager: {viewfinder: Finder}},
      children: [{name: Finder, extends: Viewfinder}]})");
  const Ref<IslandUIManager> hub = level->GetComponent<IslandUIManager>();
  const Ref<IslandViewfinder> finder = hub->islandViewfinder();
  finder->OnAwake({});
  UserSettingsMenu::Open(hub);
  RunFrames(2);
  // Pivot and anchor at 1 hold the panel to the right edge; opened without a level it has its
  // pivot at 0.5, the middle. The background is fully transparent here so that the island stays
  // visible.
  EXPECT_EQ(menu->container->Pivot().x, 1);
  EXPECT_EQ(menu->container->AnchorMin().x, 1);
  EXPECT_EQ(finder->currentTarget(), menu->islandViewport);
  EXPECT_EQ(menu->background->GetColor().a, 0);

  Click(Row("CONTROLS/GAMEPAD/NAME"));
  // The slide takes time, so its end position is read a second later, within one unit. The same
  // wait follows the closing, when the offset must be back at 0.
  RunFor(1);
  EXPECT_NEAR(menu->positionOffsetTransform->OffsetMin().x, UserSettingsMenu::kLevelSlide, 1);
  ControlsGamepadMenu::Instance()->CloseMenu();
  RunFor(1);
  EXPECT_NEAR(menu->positionOffsetTransform->OffsetMin().x, 0, 1);

  menu->CloseMenu();
  // No frame runs between the close and this check, so the viewfinder must drop the menu's
  // viewport within CloseMenu itself.
  EXPECT_NE(finder->currentTarget(), menu->islandViewport);
  // Opening the same menu again without a level shows that placement and background are set on
  // each opening and do not linger from the last one.
  UserSettingsMenu::Open(0.92f);
  RunFrames(2);
  EXPECT_EQ(menu->container->Pivot().x, 0.5f);
  EXPECT_NEAR(menu->background->GetColor().a, 0.92f, 1e-4f);
}

TEST_F(SettingsMenuTest, LeavingTheFullScreenPicksTheLargestSizeWithRoomRoundIt) {
  // With 150 kept free, 1080 leaves a height of 930. The sizes 1000 and 1080 high are too tall,
  // although 1600 would fit the width, and of the remaining two 1280 by 720 is larger than 800 by
  // 600.
  const std::vector<Resolution> modes = {{800, 600}, {1280, 720}, {1600, 1000}, {1920, 1080}};
  Screen::display = {{1920, 1080}, modes};
  UserSettingsMenu::SetFullscreen(true);
  EXPECT_EQ(Screen::Size(), Vec2Int(1920, 1080));
  EXPECT_TRUE(Screen::IsFullScreen());
  UserSettingsMenu::SetFullscreen(false);
  // 1600 by 1000 comes within 150 of the display's height.
  EXPECT_EQ(Screen::Size(), Vec2Int(1280, 720));
  EXPECT_FALSE(Screen::IsFullScreen());
}

TEST_F(SettingsMenuTest, TheKeyboardsOwnMenuRemovesItselfAtSetUp) {
  const Ref<SceneObject> keyboard = Spawn("{active: false, components: {ControlsKeyboardMenu: }}");
  keyboard->GetComponent<ControlsKeyboardMenu>()->OnGameAwake();
  // The removal gets a frame to take effect; the reference then tests false because its object is
  // gone.
  RunFrames();
  EXPECT_FALSE(keyboard);
}

TEST_F(SettingsMenuTest, ThePadPictureFollowsThePadsFamily) {
  using Picture = ControlsGamepadMenu::Picture;
  const struct {
    const char* guid;
    Picture picture;
  } cases[] = {{"00000000-0000-0000-0000-000000000000", Picture::XboxOne},
               {"cd9718bf-a87a-44bc-8716-60a0def28a9f", Picture::PS4},
               {"c3ad3cad-c7cf-4ca8-8c2e-e3df8d9960bb", Picture::PS4},
               {"7bf3154b-9db8-4d52-950f-cd0eed8a5819", Picture::Switch},
               {"19002688-7406-4f4a-8340-8d25335406c8", Picture::XboxOne}};
  // Several identifiers share one picture, so a failure names the identifier as well as the
  // picture.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guid);
    EXPECT_EQ(ControlsGamepadMenu::PictureForHardware(c.guid), c.picture);
  }
  const Ref<ControlsGamepadMenu> pad = ControlsGamepadMenu::Instance();
  EXPECT_EQ(pad->CurrentPicture(), pad->xboxOneGamepad);
  EXPECT_TRUE(pad->xboxOneGamepad->IsActiveSelf());
  EXPECT_EQ(pad->titleLoc->Term(), "CONTROLS/GAMEPAD/NAME");
  // Every label beside the pictures shows the button it names, Back and Start too.
  const Ref<Transform> labels = pad->gamepadRoot->Find("Labels");
  // Asserted, not just expected, because the next lines dereference what was found; the same goes
  // for the icon and its image inside the loop.
  ASSERT_TRUE(labels);
  for (const Ref<Transform>& label : labels->Children()) {
    SCOPED_TRACE(label->sceneObject->Name());
    const Ref<Transform> icon = label->Find("Icon");
    ASSERT_TRUE(icon);
    const Ref<CanvasImage> image = icon->GetComponent<CanvasImage>();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->GetSprite());
  }

  // A pad of that family taken up shows its picture; the mouse after it changes nothing.
  PostInput(PadConnectedEvent{1, "Pad", PadModel::DualShock4});
  PostInput(PadEvent{1, PadElement::South, 1});
  PostInput(PadEvent{1, PadElement::South, 0});
  while (HasPendingInput()) RunFrames();
  RunFrames(2);
  EXPECT_TRUE(pad->ps4Gamepad->IsActiveSelf());
  EXPECT_FALSE(pad->xboxOneGamepad->IsActiveSelf());
  PostInput(MouseMoveEvent{300, 300});
  while (HasPendingInput()) RunFrames();
  RunFrames(2);
  EXPECT_TRUE(pad->ps4Gamepad->IsActiveSelf());
}

/// The layout choice shows its labels at once, does not wrap, and is saved on close only when the
/// pause menu opened the screen.
TEST_F(SettingsMenuTest, ThePadLayoutSwitchesItsLabelsAndIsSavedOnlyFromThePause) {
  const Ref<ControlsGamepadMenu> pad = ControlsGamepadMenu::Instance();
  // The order matters, as both passes share one save folder. The pass that must not write comes
  // first; after the other one the settings file exists, and the check for its absence would fail.
  for (const bool fromPause : {false, true}) {
    SCOPED_TRACE(fromPause ? "from the pause" : "from the settings");
    // The previous pass ends on QuickSelect. Without going back to Classic the first increment
    // would already be refused, and the sounds would be two errors instead of a toggle and an
    // error.
    Settings().gamepadLayout = UserSettings::GamepadLayout::Classic;
    Settings().ProcessUpdate(false);
    ControlsGamepadMenu::Open(fromPause);
    RunFrames(2);
    const Ref<MultiSelectWidget> layout = pad->LayoutWidget();
    // The first step goes from Classic to QuickSelect, the last choice; the second is refused and
    // leaves it there.
    layout->IncrementHandler();
    layout->IncrementHandler();
    EXPECT_EQ(Settings().gamepadLayout, UserSettings::GamepadLayout::QuickSelect);
    EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/Toogle", "UI/InGame/Error"));
    for (const Ref<SceneObject>& label : pad->classicOnlyObjects)
      EXPECT_FALSE(label->IsActiveSelf());
    for (const Ref<SceneObject>& label : pad->quickSelectOnlyObjects)
      EXPECT_TRUE(label->IsActiveSelf());
    pad->CloseMenu();
    Settle();
    EXPECT_EQ(SettingsOnDisk(), fromPause);
  }
}

}  // namespace
}  // namespace skerwind
