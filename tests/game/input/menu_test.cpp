/*
 * Drives menus through queued mouse, touch, key and pad events and checks which menu is active,
 * which button has the focus, which clicks arrive and which sounds are posted. The fixtures build
 * their scene from YAML text, and each test reads results back by object name. Input takes effect
 * when it is delivered, while fades, repeats and scrolling need frames to run afterwards. Taking
 * the sounds empties their log, so each check covers what was posted since the last one. Later
 * tests leave the canvas out and look at the menu stack and the focus arithmetic directly.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/scroll_view.h"
#include "engine/content/assets.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "engine/input/input_player.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/gamepad_icon_collection.h"
#include "game/input/menus/ui_common_back_button.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/input/menus/ui_menu_focus_scroller.h"
#include "game/input/menus/ui_navigable.h"
#include "game/input/menus/ui_test_visuals.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "support/canvas_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using State = UIInteractable::State;

/// The real menu system, with menus (a YAML list indented by 14) in the place for them.
std::string MenuSystemWith(std::string_view menus) {
  // Format reads braces in this outer text alone, so the YAML flow braces inside menus pass
  // through unescaped. The menus text must begin with a line break, because it is inserted right
  // after "children:".
  return fmt::format(R"(
extends: MenuSystem
children:
  - name: MenuCanvas
    children:
      - name: SafeZone
        children:
          - name: Menus
            children:{})",
                     menus);
}

// Two small menus: a column of three buttons that is open from the
// start, and a dialog of two buttons side by side that the middle button opens.
constexpr auto kMenus = R"(
              - name: Main
                extends: UIMenuPanel
                components: {UIMenuAutoAdder: }
                children:
                  - {name: Title, components: {Text: {text: Skerwind}}}
                  - {name: Play, extends: PlainButton}
                  - name: Options
                    extends: UIButton
                    components:
                      UIClickable: {onClickEvent: {Dialog.SetActive: true}}
                  - {name: Quit, extends: UIButton}
              - name: Dialog
                extends: UIMenuPanel
                active: false
                rect: {anchor: Bottom, width: 960, pos: [0, 40]}
                components:
                  UIMenuAutoAdder:
                  UIMenu: {rememberFocusOnClose: true}
                  ColumnLayout: remove
                  RowLayout: {padding: [60, 48], spacing: 40}
                children:
                  - remove: Title
                  - {name: "Yes", extends: UIButton}
                  - {name: "No", extends: UIButton}
)";

// A button with the plain test look instead of an animator of its own.
constexpr auto kPlainButton = R"(
name: PlainButton
rect: [400, 96]
components:
  Image: {sprite: ui/button, type: Sliced}
  LayoutElement: {min: [400, 96], preferred: [400, 96]}
  UINavigable:
  UIPointerReceiver:
  UIClickable:
  UITestVisuals: {hoverColor: "#F3EADA", pointerDownColor: "#DCCFB4", focusColor: "#FFFFFF"}
  UITestVisuals#2:
    targetGraphic: Frame
    normalColor: "#23262B00"
    hoverColor: "#23262B00"
    pointerDownColor: "#23262B00"
    focusColor: "#23262B"
children:
  - name: Frame
    rect: {anchor: Fill, size: [16, 16]}
    components: {Image: {sprite: ui/button, type: Sliced, color: "#23262B00", takesHits: false}}
)";

// Builds the canvas once per test and logs each click by button name. A derived fixture passes its
// own menu YAML to the constructor and keeps all the helpers.
struct MenuTest : test::CanvasTest {
  explicit MenuTest(const char* menus = kMenus) {
    // The template has to be registered before the spawn, since the Play button in kMenus extends
    // PlainButton.
    AddContent("templates", kPlainButton);
    canvas = Spawn(MenuSystemWith(menus));
    RunFrames(2);
    // Dialog starts inactive, so its Yes and No buttons would get no listener without
    // Inactive::Include.
    for (const Ref<UIClickable>& button :
         canvas->GetComponentsInChildren<UIClickable>(Inactive::Include)) {
      button->onClick.Add([this, name = button->Name()] { clicks.push_back(name); });
    }
    // Throws away whatever start-up posted, so that the first check of a test sees just its own
    // sounds.
    sounds.Take();
  }

  UIManager& Manager() { return *UIManager::Instance(); }
  // An empty name stands for no open menu.
  std::string Active() { return Manager().ActiveMenu() ? Manager().ActiveMenu()->Name() : ""; }
  // Needs an open menu, as the active one is used without a check. An empty name means that this
  // menu has no current focus.
  std::string Focused() {
    const Ref<IUINavigable> focused = Manager().ActiveMenu()->GetCurrentNavigable();
    return focused ? focused.As<Component>()->Name() : "";
  }
  State StateOf(std::string_view name) { return Find<UIClickable>(name)->GetState(); }
  Vec2 Middle(std::string_view name) { return OnScreen(name).Center(); }

  // Sends press and release in a single delivery, so no frame passes with the key held.
  static void Key(KeyCode key) {
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
    DeliverInput();
  }
  // Elements from South onwards are released in the same delivery. Those ordered before it keep
  // their value until another call changes it, which is how a test holds a stick. The events come
  // from pad 1, so a test connects that id first.
  static void Pad(PadElement element, float value = 1) {
    PostInput(PadEvent{1, element, value});
    if (element >= PadElement::South) PostInput(PadEvent{1, element, 0});
    DeliverInput();
  }

  test::PostedSounds sounds;
  // Grows over the whole test and is not emptied between checks, so an unchanged list proves that
  // no further click came through.
  std::vector<std::string> clicks;
};

TEST_F(MenuTest, TheMouseHoversAndClicksWithoutMovingTheFocus) {
  EXPECT_EQ(Active(), "Main");
  MoveMouse(Middle("Play"));
  EXPECT_EQ(StateOf("Play"), State::Hover);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/Hover"));
  // The click carries the pointer from Play to Quit, so Play loses its hover and Quit keeps one
  // after the release.
  Click(Middle("Quit"));
  EXPECT_EQ(StateOf("Play"), State::None);
  EXPECT_EQ(StateOf("Quit"), State::Hover);
  EXPECT_THAT(clicks, ElementsAre("Quit"));
  EXPECT_EQ(Focused(), "");

  // A press that leaves the button before its release is no click, nor is a right click.
  Drag(Middle("Play"), Middle("Play") + Vec2(0, 300));
  // The drag ended 300 units away from Play, so the pointer has to return before the right button
  // is tried on it.
  PostInput(MouseMoveEvent{Middle("Play").x, Middle("Play").y});
  PostInput(MouseButtonEvent{PointerButton::Right, true});
  PostInput(MouseButtonEvent{PointerButton::Right, false});
  DeliverInput();
  EXPECT_THAT(clicks, ElementsAre("Quit"));
}

TEST_F(MenuTest, AFingerTapsWithoutEverHovering) {
  Profile::userSettings = std::make_shared<UserSettings>();
  Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::Touch);
  // The new setting is announced by hand, so that listeners to the settings hear of the switch to
  // touch.
  UserSettings::onUpdated(*Profile::userSettings);
  std::vector<State> states;
  Find<UIClickable>("Quit")->onStateChanged.Add([&](State state) { states.push_back(state); });
  Tap(Middle("Quit"));
  // A mouse would leave Hover behind after the release. The finger goes straight from pressed to
  // None, and no hover sound is posted either.
  EXPECT_THAT(states, ElementsAre(State::PointerButtonDown, State::None));
  EXPECT_THAT(clicks, ElementsAre("Quit"));
  EXPECT_THAT(sounds.Take(), testing::IsEmpty());
}

TEST_F(MenuTest, KeysMoveTheFocusOpenADialogAndGoBack) {
  // With nothing focused, the first arrow lands on the first button instead of stepping past it.
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Play");
  EXPECT_EQ(StateOf("Play"), State::Focus);
  EXPECT_THAT(sounds.Take(), testing::IsEmpty()) << "focus from nowhere is silent";
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Options");
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/HoverGamepad"));
  // The first press goes from Options to Play and sounds the move. The second finds nothing above
  // Play, so the focus stays and the error sounds.
  Key(KeyCode::UpArrow);
  Key(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Play");
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/HoverGamepad", "UI/InGame/Error"));

  Key(KeyCode::DownArrow);
  // Return clicks Options, whose onClickEvent activates Dialog, and that puts Dialog on top as the
  // active menu.
  Key(KeyCode::Return);
  EXPECT_THAT(clicks, ElementsAre("Options"));
  EXPECT_EQ(Active(), "Dialog");
  EXPECT_EQ(StateOf("Options"), State::None) << "a menu that loses the focus drops its own";
  Key(KeyCode::RightArrow);
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "No");
  // Going back makes Main active again but shows no focus yet. The next arrow restores Options
  // rather than moving up from it to Play.
  Key(KeyCode::Escape);
  EXPECT_EQ(Active(), "Main");
  EXPECT_EQ(Focused(), "");
  Key(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Options") << "the focus comes back where it was";
  Key(KeyCode::Escape);
  EXPECT_EQ(Active(), "");
  // The log still holds the sounds of the earlier moves, so this asks for the back sound among
  // them and not for an exact list.
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/Menu/Back"));
}

TEST_F(MenuTest, APadShowsTheFocusAtOnceAndAHeldStickRepeatsFasterAndFaster) {
  PostInput(PadConnectedEvent{1, "Pad", PadModel::DualShock4});
  // North moves nothing here. Using the pad at all is enough to switch the controller type and to
  // put the focus on Play, where a key user would first have to press an arrow.
  Pad(PadElement::North);
  EXPECT_EQ(InputHelpers::GetControllerType(), ControllerType::Joystick);
  EXPECT_EQ(Focused(), "Play");
  EXPECT_EQ(Manager().GetIconCollection(), Manager().playstationPadIcons);

  // Held, the stick steps again after more than 0.3 s (ten frames), then after 0.21 s and 0.156 s;
  // a step with nowhere to go sounds the error.
  Pad(PadElement::LeftY, -1);
  EXPECT_EQ(Focused(), "Options");
  std::vector<int> steps;
  // Drops the sound of that first step, so the loop records repeats alone.
  sounds.Take();
  for (int frame = 1; frame <= 24; ++frame) {
    RunFrames();
    if (!sounds.Take().empty()) steps.push_back(frame);
  }
  // The repeat at frame 10 moves from Options to Quit, the last button. Those at 17 and 22 have
  // nowhere to go and are noticed by their error sound. The gaps shrink from 10 frames to 7 and
  // then 5.
  EXPECT_THAT(steps, ElementsAre(10, 17, 22));
  EXPECT_EQ(Focused(), "Quit");
  // Returning to zero ends the repeat, so the push upwards acts at once and moves from Quit to
  // Options without waiting out a delay.
  Pad(PadElement::LeftY, 0);
  Pad(PadElement::LeftY, 1);
  EXPECT_EQ(Focused(), "Options") << "a stick at rest starts afresh";

  Pad(PadElement::South);
  EXPECT_EQ(Active(), "Dialog");
  // After a pad press the dialog shows its focus immediately, and so does Main once East has
  // closed the dialog. With keys, Main stayed without a focus until the next arrow.
  EXPECT_EQ(Focused(), "Yes");
  Pad(PadElement::East);
  EXPECT_EQ(Active(), "Main");
  EXPECT_EQ(Focused(), "Options");
  EXPECT_THAT(clicks, ElementsAre("Options"));
}

TEST_F(MenuTest, TheMouseTakesTheFocusAwayAndThePadGivesItBack) {
  PostInput(PadConnectedEvent{1});
  // Down is held until it is sent a zero, hence the pair of calls.
  Pad(PadElement::Down, 1);
  Pad(PadElement::Down, 0);
  EXPECT_EQ(Focused(), "Play");
  MoveMouse(Middle("Quit"));
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(StateOf("Quit"), State::Hover);
  // The pad restores the remembered focus on Play instead of moving up from it. Quit drops its
  // hover although the pointer has not left it.
  Pad(PadElement::Up, 1);
  EXPECT_EQ(Focused(), "Play");
  EXPECT_EQ(StateOf("Quit"), State::None);
}

TEST_F(MenuTest, APadPulledOutMidMenuLeavesTheKeysInCharge) {
  int losses = 0;
  InputHelpers::OnActiveControllerLost.Add([&] { ++losses; });
  PostInput(PadConnectedEvent{1});
  // The stick is left pushed, so the pad disappears in the middle of a held direction.
  Pad(PadElement::LeftY, -1);
  EXPECT_EQ(Focused(), "Play");
  PostInput(PadDisconnectedEvent{1});
  DeliverInput();
  RunFrames(2);
  // The loss must be reported exactly once, even with further frames run after the disconnect.
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(InputPlayer::Get().Pads().empty());
  Key(KeyCode::DownArrow);
  Key(KeyCode::Return);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MenuTest, SelectingSoundsOnlyWithoutTheFocusAndAPressElsewhereHoversNothing) {
  // Nothing has the focus yet, so selecting from code sounds like a move. Once the arrow has
  // focused Play, selecting Play again is silent.
  Find<UIClickable>("Quit")->SetSelected(true);
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/Menu/HoverGamepad"));
  Key(KeyCode::DownArrow);
  Find<UIClickable>("Play")->SetSelected(true);
  EXPECT_THAT(sounds.Take(), testing::IsEmpty());

  MoveMouse(Middle("Options"));
  // The left button goes down on Options and stays down while the pointer travels to Quit. Quit
  // shows no hover during the press, and the release there clicks neither button.
  PostInput(MouseButtonEvent{PointerButton::Left, true});
  DeliverInput();
  MoveMouse(Middle("Quit"));
  EXPECT_EQ(StateOf("Quit"), State::None);
  PostInput(MouseButtonEvent{PointerButton::Left, false});
  DeliverInput();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuTest, ADisabledButtonTakesTheFocusButRefusesItsClick) {
  int refused = 0;
  Find<UIClickable>("Play")->SetDisabled(true);
  Find<UIClickable>("Play")->onClickFailed.Add([&] { ++refused; });
  Key(KeyCode::DownArrow);
  Key(KeyCode::Return);
  Click(Middle("Play"));
  // One refusal comes from Return on the focused button and one from the mouse click.
  EXPECT_EQ(refused, 2);
  EXPECT_TRUE(clicks.empty());
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/Error"));
}

TEST_F(MenuTest, TheBackButtonFollowsTheActiveMenu) {
  const Ref<SceneObject> back = Find<UICommonBackButton>("BackButton")->sceneObject;
  // Gives the back button time to appear, since the click below needs it on screen. The same wait
  // after the menu closes lets it switch itself off.
  RunFor(0.5f);
  EXPECT_TRUE(back->IsActiveSelf());
  Click(Middle("BackButton"));
  EXPECT_EQ(Active(), "");
  RunFor(0.5f);
  EXPECT_FALSE(back->IsActiveSelf());
}

TEST_F(MenuTest, WhileTheMenuBlocksInputNothingReachesIt) {
  Manager().ActiveMenu()->SetBlockingInput(true);
  Click(Middle("Play"));
  Key(KeyCode::Return);
  EXPECT_TRUE(clicks.empty());
  // The mouse click and the key together yield a single error sound.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/Error"));
  // The block on the manager is stricter than the one on the menu: the same key now makes no sound
  // at all.
  Manager().blockUIInput = true;
  Key(KeyCode::Return);
  EXPECT_THAT(sounds.Take(), testing::IsEmpty());
}

TEST_F(MenuTest, AnUnchangedMenuRebuildsNothing) {
  // Start-up work is allowed to finish first. The counter is a running total, so each check
  // compares it with an earlier reading.
  RunFor(1);
  int settled = Canvas::RebuildCount();
  RunFor(1);
  EXPECT_EQ(Canvas::RebuildCount() - settled, 0);

  // The animated plank (the first is Options') only moves and scales under the pointer.
  MoveMouse(Middle("Options"));
  RunFor(1);
  EXPECT_EQ(Canvas::RebuildCount() - settled, 0);
  // Shows that the animation really ran, without which a count of zero rebuilds would prove
  // nothing.
  EXPECT_GT(Find<Transform>("Face")->LocalScale().z, 1);
  settled = Canvas::RebuildCount();
  RunFor(1);
  EXPECT_EQ(Canvas::RebuildCount() - settled, 0);

  // The plain look recolours, which rebuilds only while it fades.
  MoveMouse(Middle("Play"));
  RunFor(1);
  // Covers the whole fade on Play. The number goes into the test report as a property, and the
  // test itself asks just that it is above zero.
  const int hovered = Canvas::RebuildCount() - settled;
  EXPECT_GT(hovered, 0);
  RecordProperty("rebuildsForOneHover", hovered);
  settled = Canvas::RebuildCount();
  RunFor(1);
  EXPECT_EQ(Canvas::RebuildCount() - settled, 0);
}

TEST_F(MenuTest, TheTestLookFadesBetweenItsColoursWithoutOverlapping) {
  const Ref<CanvasImage> face = Find<CanvasImage>("Play");
  const Ref<CanvasImage> frame = Find<CanvasImage>("Frame");
  MoveMouse(Middle("Play"));
  PostInput(MouseButtonEvent{PointerButton::Left, true});
  DeliverInput();
  // Straight after the press the colour is still on its way, which shows that the change is a fade
  // and not a jump.
  EXPECT_NE(ToHexRgb(face->GetColor()), "DCCFB4");
  RunFrames(2);
  EXPECT_EQ(ToHexRgb(face->GetColor()), "DCCFB4") << "a press takes 0.05 s";
  PostInput(MouseButtonEvent{PointerButton::Left, false});
  // The key gives Play the focus, so the face fades to its focus colour and the frame goes from
  // zero alpha to opaque.
  Key(KeyCode::DownArrow);
  RunFor(0.2f);
  EXPECT_EQ(ToHexRgba(face->GetColor()), "FFFFFFFF");
  EXPECT_EQ(ToHexRgba(frame->GetColor()), "23262BFF");

  // The keys were in charge last, so the pointer makes a small real movement before it presses
  // again.
  MoveMouse(Middle("Play") + Vec2(2, 0));
  PostInput(MouseButtonEvent{PointerButton::Left, true});
  DeliverInput();
  RunFrames(2);
  // The face must be in its pressed colour here, or the jump to white below would show nothing.
  ASSERT_EQ(ToHexRgb(face->GetColor()), "DCCFB4");
  face->sceneObject->SetActive(false);
  EXPECT_EQ(ToHexRgb(face->GetColor()), "FFFFFF") << "switched off, it changes at once";
}

// A list that scrolls, with a row that keeps left and right for itself, and a button with a pad
// hint.
constexpr auto kParts = R"(
              - name: List
                rect: [520, 560]
                components: {UIMenu: , UIMenuAutoAdder: , UIMenuFocusScroller: }
                children:
                  - name: View
                    rect: {anchor: FillTop, height: 400}
                    components: {EmptyGraphic: , RectMask: , ScrollView: {content: Content, elastic: false}}
                    children:
                      - name: Content
                        rect: FillTop
                        components: {ColumnLayout: {spacing: 20, padding: [60, 20]}, SizeFitter: Height}
                        children:
                          - name: Volume
                            extends: UIButton
                            components: {UINavigable: {consumeHorizontalNavigation: true}, UITweakHandler: }
                          - {name: Row2, extends: UIButton}
                          - {name: Row3, extends: UIButton}
                          - {name: Row4, extends: UIButton}
                          - {name: Row5, extends: UIButton}
                          - {name: Row6, extends: UIButton}
                          - {name: Row7, extends: UIButton}
                          - {name: Row8, extends: UIButton}
                  - name: Help
                    extends: UIButton
                    rect: {anchor: Bottom, pos: [0, 48]}
                    components: {UIActionListener: {action: Secondary}, UIActionListenerVisuals: {iconImage: Hint}}
                    children:
                      - name: Hint
                        rect: {anchor: Right, size: [64, 64], pos: [-48, 0]}
                        components: {Image: {takesHits: false}}
)";

// Runs the same fixture on the scrolling list, with no dialog and no PlainButton in it.
struct MenuPartsTest : MenuTest {
  MenuPartsTest() : MenuTest(kParts) {}
  // On the vertical axis 1 is the top of the content and 0 the bottom.
  Vec2 Scrolled() { return Find<ScrollView>("View")->NormalizedPosition(); }
};

TEST_F(MenuPartsTest, AControlKeepsItsOwnDirectionsAndTheListScrollsToTheFocus) {
  std::vector<int> steps;
  Find<UITweakHandler>("Volume")->onHorizontalChange.Add([&](int step) { steps.push_back(step); });
  EXPECT_EQ(Scrolled().y, 1);
  Key(KeyCode::DownArrow);
  Key(KeyCode::LeftArrow);
  Key(KeyCode::RightArrow);
  // Volume consumes left and right, so they arrive as steps of -1 and 1 and the focus stays where
  // it is.
  EXPECT_THAT(steps, ElementsAre(-1, 1));
  EXPECT_EQ(Focused(), "Volume");

  // Seven presses lead from Volume, the first row, to Row8.
  for (int row = 2; row <= 8; ++row) Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Row8");
  // Unforced scrolling takes time, so the list gets two seconds to reach its end.
  RunFor(2);
  EXPECT_NEAR(Scrolled().y, 0, 1e-4f);
  const Rect view = OnScreen("View");
  EXPECT_GE(OnScreen("Row8").YMin(), view.YMin());
  const Ref<UIMenuFocusScroller> scroller = Find<UIMenuFocusScroller>("List");
  EXPECT_FALSE(scroller->IsEnabled()) << "it rests once the focus is in view";
  // Only the height changes, from 560 to 600. The scroller is enabled by the call itself, before
  // any frame runs.
  Find<RectTransform>("List")->SetSizeDelta({520, 600});
  EXPECT_TRUE(scroller->IsEnabled()) << "a new size wakes it";

  // The second argument forces the scroll: one frame is enough to be back at the top, where
  // following the focus was given two seconds.
  Manager().ActiveMenu()->ScrollTo(Find<UINavigable>("Volume"), true);
  RunFrames();
  EXPECT_EQ(Scrolled().y, 1) << "a forced scroll snaps";
}

TEST_F(MenuPartsTest, APadHintShowsWhileAPadIsInUseAndTheActionClicks) {
  const Ref<CanvasImage> hint = Find<CanvasImage>("Hint");
  EXPECT_FALSE(hint->sceneObject->IsActiveSelf());
  PostInput(PadConnectedEvent{1});
  Pad(PadElement::North);
  // Lets the hint finish appearing, so that the full alpha and the scale of 1 below are end
  // values.
  RunFor(0.5f);
  EXPECT_TRUE(hint->sceneObject->IsActiveSelf());
  EXPECT_EQ(hint->GetSprite()->Name(), "ui/pad/face_top_left");
  EXPECT_EQ(hint->GetColor().a, 1);
  EXPECT_EQ(hint->transform->LocalScale().x, 1);
  // Help listens for the Secondary action, so West clicks it without the focus having to be on it.
  Pad(PadElement::West);
  EXPECT_THAT(clicks, ElementsAre("Help"));

  MoveMouse({10, 10});
  RunFor(0.5f);
  EXPECT_FALSE(hint->sceneObject->IsActiveSelf());
}

TEST(GamepadIconCollection, NamesThePictureOfEachAction) {
  const Ref<GamepadIconCollection> icons = Assets::Find<GamepadIconCollection>("PadIcons");
  EXPECT_EQ(icons->GetSpriteFor(EUIPadAction::Submit), icons->actionBottomRow1);
  EXPECT_EQ(icons->GetSpriteFor(EUIPadAction::Cancel), icons->actionBottomRow2);
  EXPECT_EQ(icons->GetSpriteFor(EUIPadAction::TabLeft), icons->bumperLeft);
  // A value that has no picture yields a null sprite.
  EXPECT_FALSE(icons->GetSpriteFor(static_cast<EUIPadAction>(9)));
}

/// Menus on a bare manager, to look at the stack alone.
struct MenuStackTest : test::EngineTest {
  // The menus and Stack below reach this manager through UIManager::Instance().
  MenuStackTest() { Make<UIManager>(); }

  static Ref<UIMenu> Menu(std::string name, bool keepInFocus = false) {
    const Ref<UIMenu> menu = Make<UIMenu>();
    menu->sceneObject->SetName(std::move(name));
    menu->keepInFocus = keepInFocus;
    return menu;
  }

  // Lists the stack from bottom to top, with a star after each focused menu and a space after
  // every entry, as in "Title Pause* ".
  static std::string Stack() {
    std::string names;
    for (const Ref<UIMenu>& menu : UIManager::Instance()->MenuStack()) {
      names += menu->Name() + (menu->IsFocussed() ? "* " : " ");
    }
    return names;
  }
};

TEST_F(MenuStackTest, KeptMenusStayOnTopAndClosingWithChildrenClosesWhatAllowsIt) {
  std::vector<std::string> changes;
  UIManager::Instance()->onActiveMenuChanged.Add(
      [&](Ref<UIMenu> menu) { changes.push_back(menu ? menu->Name() : "none"); });
  const Ref<UIMenu> title = Menu("Title"), popup = Menu("Popup", true), pause = Menu("Pause");
  title->OpenMenu();
  popup->OpenMenu();
  // Pause slips in beneath Popup, which is kept in focus. The active menu stays the same, so no
  // change is reported until Popup closes.
  pause->OpenMenu();
  EXPECT_EQ(Stack(), "Title Pause Popup* ");
  popup->CloseMenu();
  EXPECT_EQ(Stack(), "Title Pause* ");
  pause->OpenMenu();
  // Title closes from the bottom of the stack and leaves the active menu alone. The second Pause
  // in the list of changes comes from opening it again.
  title->CloseMenu();
  EXPECT_EQ(Stack(), "Pause* Pause* ") << "a menu opened twice is on the stack twice";
  EXPECT_THAT(changes, ElementsAre("Title", "Popup", "Pause", "Pause"));

  const Ref<UIMenu> stuck = Menu("Stuck");
  stuck->parentCloseAllowed = false;
  stuck->OpenMenu();
  // Title has already left the stack, yet both Pause entries go. Stuck remains because it does not
  // allow a parent to close it, though CloseAll removes it all the same.
  UIManager::Instance()->RemoveWithChildren(*title);
  EXPECT_EQ(Stack(), "Stuck* ");
  UIManager::Instance()->CloseAll();
  EXPECT_EQ(Stack(), "");
  EXPECT_EQ(changes.back(), "none");
}

// Looks right from the origin. Doubling the distance halves the weight, and a candidate 60 degrees
// off at distance 1 still gets 0.125. One at 61 degrees, one almost on the origin and one behind
// all get the lowest float, so any real candidate beats them.
TEST(UIMenu, FocusGoesToTheBestWeightedCandidateWithinSixtyDegrees) {
  const float cos61 = std::cos(61 * kDeg2Rad);
  const struct {
    Vec2 candidate;
    float weight;
  } cases[] = {{{1, 0}, 1},
               {{2, 0}, 0.5f},
               {{0.5f, std::sqrt(0.75f)}, 0.125f},
               {{cos61, std::sin(61 * kDeg2Rad)}, -3.4028235e38f},
               {{0.0005f, 0}, -3.4028235e38f},
               {{-1, 0}, -3.4028235e38f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(UIMenu::GetWeight({0, 0}, c.candidate, {1, 0}), c.weight, 1e-5f)
        << fmt::format("{}", c.candidate);
  }
}

// A tie counts as horizontal; the vertical part has to be strictly larger, as 1.01 is against 1.
TEST(UIHelpers, ADiagonalOfEqualPartsIsHorizontal) {
  EXPECT_TRUE(UIHelpers::IsHorizontal({1, 1}));
  EXPECT_TRUE(UIHelpers::IsVertical({1, 1.01f}));
}

}  // namespace
}  // namespace skerwind
