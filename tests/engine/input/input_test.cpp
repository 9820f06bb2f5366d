/*
 * Drives the input system as the platform would: events are posted to a queue, frames are run, and
 * the state of players, pads and pointer is read back. Posting alone shows nothing to the game, so
 * the checks on events follow a RunFrames call. How events are spread over frames matters as much
 * as their values, because a press and its release may arrive together. The last test skips the
 * queue and sets values on a Controller directly.
 */
#include "engine/input/input.h"

#include "engine/input/control_map_xml.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input_player.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

// The fixture is built anew for each test, and its base is constructed before the player reference
// is bound. Get without an argument gives the game's own player; the test with two players fetches
// the other by number.
struct InputTest : test::EngineTest {
  static int Id(std::string_view action) { return ControlScheme::Current().ActionId(action); }
  InputPlayer& player = InputPlayer::Get();
};

TEST_F(InputTest, APressAndItsReleaseReachTheGameInDifferentFrames) {
  PostInput(PadConnectedEvent{7});
  // Each case ends the press in another way: the key is released, the window loses focus with the
  // key down, or the pad button returns to 0.
  const struct {
    InputEvent press, release;
  } cases[] = {{KeyEvent{KeyCode::Return, true}, KeyEvent{KeyCode::Return, false}},
               {KeyEvent{KeyCode::Return, true}, FocusLostEvent{}},
               {PadEvent{7, PadElement::South, 1}, PadEvent{7, PadElement::South, 0}}};
  int presses = 0;
  player.OnButtonDown(Id("UISubmit")).Add([&] { ++presses; });
  for (const auto& c : cases) {
    // Both presses are queued before any frame runs. If a frame took in all waiting events, the
    // button would end up where it began and no press would be seen; instead the four events need
    // four frames: down, up, down, up.
    for (int twice = 0; twice < 2; ++twice) {
      PostInput(c.press);
      PostInput(c.release);
    }
    for (int twice = 0; twice < 2; ++twice) {
      RunFrames();
      EXPECT_TRUE(player.ButtonDown(Id("UISubmit")));
      RunFrames();
      EXPECT_TRUE(player.ButtonUp(Id("UISubmit")));
    }
  }
  // Three cases with two presses each; the handler must not run again for a release.
  EXPECT_EQ(presses, 6);
}

TEST_F(InputTest, AxesAddUpTheirBindingsAndIgnoreAStickAtRest) {
  const int axis = Id("UIHorizontal");
  PostInput(PadConnectedEvent{1});
  // A small deflection like 0.1 counts as rest: it moves no axis and does not make the pad the
  // controller in use.
  PostInput(PadEvent{1, PadElement::LeftX, 0.1f});
  RunFrames();
  EXPECT_EQ(player.Axis(axis), 0);
  EXPECT_EQ(player.LastActiveController(), nullptr);

  PostInput(PadEvent{1, PadElement::LeftX, -1});
  PostInput(KeyEvent{KeyCode::LeftArrow, true});
  RunFrames();
  // The stick and the arrow key both push left, yet the axis stops at -1.
  EXPECT_EQ(player.Axis(axis), -1);
  EXPECT_TRUE(player.NegativeButtonDown(axis));

  PostInput(WheelEvent{2});
  RunFrames();
  // The wheel is not held to 1 as the stick axis is, and its turn lasts a single frame, so the
  // next one reads 0 without any further event.
  EXPECT_GE(player.Axis(Id("CameraZoomWheel")), 2);
  RunFrames();
  EXPECT_EQ(player.Axis(Id("CameraZoomWheel")), 0);
}

TEST_F(InputTest, APadPulledOutLetsGoAndALaterOneKeepsTheChosenLayout) {
  const int quickSelect = ControlScheme::Current().LayoutId("QuickSelect");
  // The layout is chosen before any pad is connected, so it has to reach pads that come later.
  player.maps.SetEnabled(true, ControllerType::Joystick, 0, quickSelect);
  PostInput(PadConnectedEvent{1});
  PostInput(PadEvent{1, PadElement::LeftY, 1});
  RunFrames();
  ASSERT_EQ(player.LastActiveController()->type, ControllerType::Joystick);

  PostInput(PadDisconnectedEvent{1});
  // This event comes from a pad that is already gone. It must not be kept and applied when the
  // same id connects again, or the axis would read 1 below.
  PostInput(PadEvent{1, PadElement::LeftY, 1});
  PostInput(PadConnectedEvent{1});
  RunFrames();
  EXPECT_EQ(player.Axis(Id("UIVertical")), 0);
  EXPECT_EQ(player.LastActiveController(), nullptr);

  PostInput(PadEvent{1, PadElement::LeftTrigger, 1});
  RunFrames();
  EXPECT_THAT(player.Pads(), ElementsAre(1));
  // The press has to reach this action through the layout chosen at the start, although the pad
  // was unplugged in between.
  EXPECT_TRUE(player.ButtonDown(Id("SelectSquad1")));
}

// As after the title, which lets go of every pad: the first press on one takes it up again, and
// from that press on it is the controller in use, not from its second.
TEST_F(InputTest, APadTakenUpAtItsFirstPressIsInUseFromThatPress) {
  PostInput(PadConnectedEvent{1});
  RunFrames();
  player.RemoveAllPads();
  PostInput(MouseMoveEvent{10, 10});
  RunFrames();
  ASSERT_EQ(player.LastActiveController()->type, ControllerType::Mouse);

  PostInput(PadEvent{1, PadElement::Down, 1});
  RunFrames();
  EXPECT_EQ(player.LastActiveController()->type, ControllerType::Mouse) << "not the player's yet";
  // No frame runs between this call and the checks, so taking up the pad must itself notice the
  // button that is still held.
  player.AssignPad(1);
  ASSERT_NE(player.LastActiveController(), nullptr);
  EXPECT_EQ(player.LastActiveController()->type, ControllerType::Joystick);
  EXPECT_EQ(player.LastActivePad()->id, 1);

  // One taken up while it rests waits for its use.
  player.RemoveAllPads();
  // The button is let go while no player has the pad, and this too must be recorded, or the pad
  // would seem in use when taken up again.
  PostInput(PadEvent{1, PadElement::Down, 0});
  PostInput(MouseMoveEvent{20, 10});
  RunFrames(2);
  player.AssignPad(1);
  EXPECT_EQ(player.LastActiveController()->type, ControllerType::Mouse);
}

TEST_F(InputTest, APadTakenByAnotherPlayerFeedsOnlyThatPlayer) {
  InputPlayer& other = InputPlayer::Get(1);
  PostInput(PadConnectedEvent{1});
  RunFrames();
  ASSERT_THAT(player.Pads(), ElementsAre(1));
  // TakePad moves the pad away from its holder, whereas AssignPad, tried below, leaves a pad alone
  // when another player has it.
  other.TakePad(1);
  EXPECT_TRUE(player.Pads().empty());
  EXPECT_EQ(InputPlayer::HolderOf(1), &other);
  player.AssignPad(1);
  EXPECT_TRUE(player.Pads().empty()) << "a pad has one player at most";

  PostInput(PadEvent{1, PadElement::South, 1});
  PostInput(KeyEvent{KeyCode::Return, true});
  RunFrames();
  EXPECT_TRUE(other.ButtonDown(Id("UISubmit")));
  EXPECT_EQ(other.LastActiveController()->id, 1);
  // The keyboard stays the game's player's: its press and only its press reach it.
  EXPECT_TRUE(player.ButtonDown(Id("UISubmit")));
  EXPECT_EQ(player.LastActiveController()->type, ControllerType::Keyboard);
  PostInput(KeyEvent{KeyCode::Return, false});
  RunFrames();
  // South and Return both lead to UISubmit, so the check above cannot tell the pad from the
  // keyboard for the game's player. Start is pressed with no key, which settles it.
  PostInput(PadEvent{1, PadElement::Start, 1});
  RunFrames();
  EXPECT_TRUE(other.ButtonDown(Id("Pause")));
  EXPECT_FALSE(player.ButtonDown(Id("Pause"))) << "the game's player never hears the pad";

  // A pad plugged in later joins the game's player, which has none, and not the other.
  PostInput(PadConnectedEvent{2});
  RunFrames();
  EXPECT_THAT(player.Pads(), ElementsAre(2));
  EXPECT_THAT(other.Pads(), ElementsAre(1));
}

TEST_F(InputTest, AQuickTapBeginsAndEndsInTwoFramesAndCountsAsTheMouse) {
  PostInput(TouchEvent{3, TouchPhase::Began, 10, 20});
  PostInput(TouchEvent{3, TouchPhase::Ended, 15, 20});
  RunFrames();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  // The finger has already ended at 15, 20 in the queue, but the pointer must show only what this
  // frame has taken in. The move to 15 appears a frame later as a delta of 5, 0.
  EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
  EXPECT_EQ(player.LastActiveController()->type, ControllerType::Mouse);
  RunFrames();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Input::Touches()[0].delta, Vec2(5, 0));
  RunFrames();
  EXPECT_TRUE(Input::Touches().empty());
}

TEST_F(InputTest, ThePointerIsKnownOnlyOnceTheMouseOrAFingerHasShownWhereItIs) {
  // Keys and the wheel say nothing of where the pointer is. A mouse button counts even with no
  // move before it.
  const struct {
    InputEvent event;
    bool known;
  } cases[] = {{KeyEvent{KeyCode::Return, true}, false},
               {WheelEvent{1}, false},
               {MouseMoveEvent{40, 50}, true},
               {MouseButtonEvent{PointerButton::Left, true}, true},
               {TouchEvent{0, TouchPhase::Began, 10, 20}, true}};
  for (const auto& c : cases) {
    // Without this, a case that made the pointer known would leave it known for the cases after
    // it.
    Input::Reset();
    RunFrames();
    EXPECT_FALSE(Input::PointerKnown());
    PostInput(c.event);
    RunFrames();
    EXPECT_EQ(Input::PointerKnown(), c.known) << c.event.index();
  }
}

TEST_F(InputTest, MapsSurviveStorageAndNoCutOfTheTextIsTakenForAMap) {
  for (const ControlMap& map : ControlScheme::Current().defaultMaps) {
    const std::string xml = ControlMapToXml(map);
    // The controller type is handed over beside the text when a map is read back.
    EXPECT_EQ(ControlMapFromXml(map.controllerType, xml).value().bindings, map.bindings);
    // For a text of 100 characters this tries lengths 0 to 98; a text short of only its last
    // character is not checked.
    for (size_t length = 0; length < xml.size() - 1; ++length) {
      ASSERT_FALSE(ControlMapFromXml(map.controllerType, xml.substr(0, length))) << length;
    }
  }
}

TEST_F(InputTest, EveryActionIsBound) {
  const ControlScheme& scheme = ControlScheme::Current();
  // An action's position in the list doubles as the id that bindings refer to.
  for (int action = 0; action < std::ssize(scheme.actions); ++action) {
    EXPECT_TRUE(std::ranges::any_of(scheme.defaultMaps, [&](auto& map) {
      return map.FirstBindingOf(action);
    })) << scheme.actions[action].name;
  }
}

// A button went down if it is up in the values kept at the last BeginFrame and held in the present
// ones. Negative zero counts as up on either side of that comparison.
TEST(ControllerTest, OnlyAButtonThatWasUpAndIsHeldNowWentDown) {
  Controller keys(ControllerType::Keyboard);
  const int a = static_cast<int>(KeyCode::A), b = static_cast<int>(KeyCode::B);
  EXPECT_EQ(keys.FirstButtonDown(), std::nullopt);
  keys.SetValue(b, 1);
  EXPECT_EQ(keys.FirstButtonDown(), b);
  keys.BeginFrame();
  EXPECT_EQ(keys.FirstButtonDown(), std::nullopt) << "held since the frame before";
  keys.SetValue(a, 1);
  EXPECT_EQ(keys.FirstButtonDown(), a);
  keys.BeginFrame();
  keys.SetValue(a, 0);
  keys.SetValue(b, -0.0f);
  EXPECT_EQ(keys.FirstButtonDown(), std::nullopt) << "released, not pressed";
  keys.BeginFrame();
  keys.SetValue(b, 0);
  EXPECT_EQ(keys.FirstButtonDown(), std::nullopt) << "a zero of the other sign is still up";
  EXPECT_FALSE(keys.AnyButtonHeld());
  keys.SetValue(a, 1);
  keys.SetValue(b, 0.5f);
  // Setting a held button again must not count as another press. A tally that did so would go 1,
  // 2, 3, then 2 when b is released, and would still be 1 after a is let go below.
  keys.SetValue(a, 1);
  keys.SetValue(b, 0);
  EXPECT_TRUE(keys.AnyButtonHeld()) << "one of two held, set twice";
  keys.SetValue(a, -0.0f);
  EXPECT_FALSE(keys.AnyButtonHeld());
  keys.SetValue(a, 1);
  // Lets go of everything at once, with no SetValue call per button.
  keys.ReleaseAll();
  EXPECT_FALSE(keys.AnyButtonHeld());

  Controller pad(ControllerType::Joystick);
  pad.SetValue(static_cast<int>(PadElement::LeftX), 1);
  EXPECT_EQ(pad.FirstButtonDown(), std::nullopt) << "a stick is not a button";
  EXPECT_FALSE(pad.AnyButtonHeld());
  EXPECT_TRUE(pad.AnyAxisActive());
  pad.SetValue(static_cast<int>(PadElement::North), 1);
  EXPECT_EQ(pad.FirstButtonDown(), static_cast<int>(PadElement::North));
}

}  // namespace
}  // namespace engine
