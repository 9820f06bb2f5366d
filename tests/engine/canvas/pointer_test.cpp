/*
 * Feeds mouse, touch, wheel and key events in through the input queue and checks what canvas
 * elements make of them. Probe components write the events they receive as words into one shared
 * string, and Heard returns that string and empties it, so a check covers what happened since the
 * last one. HitTest is asked directly where just the target matters. Posted events wait until
 * frames run or DeliverInput is called, so a test can line up several of them.
 */
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/events/event_system.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text/text_field.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/input/clipboard.h"
#include "engine/input/control_scheme.h"
#include "engine/input/input_player.h"
#include "support/canvas_test.h"

namespace engine {
namespace {

std::string heard;

struct ButtonProbe : Component,
                     IPointerEnterHandler,
                     IPointerExitHandler,
                     IPointerDownHandler,
                     IPointerUpHandler,
                     IPointerClickHandler {
  REFLECT(ButtonProbe, Component);
  void OnPointerEnter(PointerEvent&) override { heard += "enter "; }
  void OnPointerExit(PointerEvent&) override { heard += "exit "; }
  void OnPointerDown(PointerEvent&) override { heard += "down "; }
  void OnPointerUp(PointerEvent&) override { heard += "up "; }
  void OnPointerClick(PointerEvent&) override { heard += "click "; }
};
DECLARE(ButtonProbe) {}

struct DragProbe : Component, IDragHandler {
  REFLECT(DragProbe, Component);
  void OnBeginDrag(PointerEvent&) override { heard += "begin "; }
  void OnDrag(PointerEvent& event) override { heard += fmt::format("drag{} ", event.delta.x); }
  void OnEndDrag(PointerEvent&) override { heard += "end "; }
};
DECLARE(DragProbe) {}

constexpr Vec2 kMiddle(640, 360);
// The probe has no graphic beside it; the pointer hits the Image on Face, and the events must find
// their way up to Button.
constexpr auto kButton =
    "[{name: Button, rect: [100, 100], components: {ButtonProbe: }, children: [{name: Face, "
    "components: {Image: }}]}]";

struct PointerTest : test::CanvasTest {
  PointerTest() { heard.clear(); }
  static std::string Heard() { return std::exchange(heard, {}); }
  static std::string HitAt(Vec2 at) {
    const Ref<SceneObject> hit = EventSystem::HitTest(at);
    return hit ? hit->Name() : "";
  }
};

TEST_F(PointerTest, AButtonHearsWhatHappensOnItsChild) {
  Show(kButton);
  Click(kMiddle);
  EXPECT_EQ(Heard(), "enter down up click ");
  Drag(kMiddle, {0, 0});
  // No second enter, as the pointer never left after the click. The release goes to the pressed
  // button though the pointer is elsewhere by then, and therefore makes no click.
  EXPECT_EQ(Heard(), "down exit up ");
  Tap(kMiddle);
  RunFrames(2);
  EXPECT_EQ(Heard(), "enter down up click exit ");
}

TEST_F(PointerTest, ItsOwnDragEndsWithAClickButAParentsDragTakesTheClickAway) {
  Show(kButton);
  canvas->AddComponent<DragProbe>();
  Drag(kMiddle, kMiddle + Vec2(6, 0));
  EXPECT_EQ(Heard(), "enter down up click ");
  Drag(kMiddle, kMiddle + Vec2(40, 0));
  // When the parent takes the drag, the button gets its up at once and no click. The 40 pixels
  // arrive in two steps of 20.
  EXPECT_EQ(Heard(), "down begin up drag20 drag20 end ");
  Find<ButtonProbe>("Button")->AddComponent<DragProbe>();
  Drag(kMiddle, kMiddle + Vec2(40, 0));
  // Here the dragged object is the pressed one, and the end at x = 680 is still inside the button,
  // which spans 590 to 690, so the click follows.
  EXPECT_EQ(Heard(), "down begin drag20 drag20 up click end ");
}

TEST_F(PointerTest, APressEndsWithoutAClickWhenBlockedOrWhenItsObjectGoes) {
  Show(kButton);
  MoveMouse(kMiddle);
  PostInput(MouseButtonEvent{PointerButton::Left, true});
  RunFrames();
  EventSystem::systemBlocked = true;
  // Both this release and the whole click below come in while input is blocked. Once the block is
  // lifted the button hears the up it is owed, and nothing of the click.
  PostInput(MouseButtonEvent{PointerButton::Left, false});
  Click(kMiddle);
  EXPECT_EQ(Heard(), "enter down ");
  EventSystem::systemBlocked = false;
  RunFrames();
  EXPECT_EQ(Heard(), "up ");

  PostInput(MouseButtonEvent{PointerButton::Left, true});
  RunFrames();
  Destroy(canvas);
  RunFrames();
  Click(kMiddle);
  EXPECT_EQ(Heard(), "down ");
}

TEST_F(PointerTest, TheFrontmostGraphicThatTakesHitsIsHit) {
  // Each front element is laid over Back and probed 20 pixels right and up from the middle. A mask
  // of 4 by 4 reaches 2 pixels out, so it hides its child there. An alpha of 0 still takes hits; a
  // scale of 0 leaves no area to hit.
  const struct {
    const char *front, *hit;
  } cases[] = {
      {"components: {EmptyGraphic: }", "Front"},
      {"components: {Image: , CanvasGroup: {alpha: 0, interactable: false}}", "Front"},
      {"components: {Image: }, scale: [1, 1, 0], rotation: [0, 0, 45]", "Front"},
      {"components: {Image: }, scale: 0", "Back"},
      {"components: {Text: {text: oar}}", "Back"},
      {"components: {Image: {enabled: false}}", "Back"},
      {"components: {CanvasGroup: {blocksRaycasts: false}}, children: [{name: Child, components: "
       "{Image: }}]",
       "Back"},
      {"rect: [4, 4], components: {RectMask: }, children: [{name: Child, components: {Image: }}]",
       "Back"},
      {"components: {Image: , Canvas: {overrideSorting: true, sortingOrder: -1}}", "Back"}};
  for (const auto& c : cases) {
    Show(fmt::format("[{{name: Back, components: {{Image: }}}}, {{name: Front, {}}}]", c.front));
    EXPECT_EQ(HitAt(kMiddle + 20.0f), c.hit) << c.front;
  }
}

// Counts by walking the whole branch, to set against the number that the objects keep up to date
// themselves.
int ShapedCounted(const SceneObject& object) {
  int shaped = RectOf(object) ? 1 : 0;
  for (const SceneObject* child : object.ChildObjects()) shaped += ShapedCounted(*child);
  return shaped;
}

// The walks pass by branches without a rect, so a graphic below plain objects must be counted in
// as it comes, moves and goes.
TEST_F(PointerTest, AGraphicBelowObjectsWithoutRectsIsHitWhereverItMoves) {
  Show("[]");
  const Ref<SceneObject> plain = SceneObject::Create("Plain", canvas->transform);
  const Ref<SceneObject> other = SceneObject::Create("Other", canvas->transform);
  const Ref<SceneObject> deep = SceneObject::Create("Deep", plain->transform);
  const auto counted = [&] {
    for (const Ref<SceneObject>& object : {canvas, plain, other, deep})
      EXPECT_EQ(object->ShapedWithin(), ShapedCounted(*object)) << object->Name();
  };
  RunFrames();
  EXPECT_EQ(HitAt(kMiddle), "");
  counted();

  deep->AddComponent<CanvasImage>();
  RectOf(*deep)->SetSize(kHorizontal, 100);
  RectOf(*deep)->SetSize(kVertical, 100);
  RunFrames();
  EXPECT_EQ(HitAt(kMiddle), "Deep");
  counted();

  deep->transform->SetParent(other->transform, Keep::LocalPose);
  RunFrames();
  EXPECT_EQ(HitAt(kMiddle), "Deep");
  counted();

  // The copy of Other brings its own Deep along, and with the original switched off it is that
  // copy which is hit.
  Instantiate(other, plain->transform);
  other->SetActive(false);
  RunFrames();
  EXPECT_EQ(HitAt(kMiddle), "Deep");
  counted();

  Destroy(plain);
  RunFrames();
  EXPECT_EQ(HitAt(kMiddle), "");
  EXPECT_EQ(canvas->ShapedWithin(), ShapedCounted(*canvas));
}

TEST_F(PointerTest, AWorldCanvasIsHitThroughItsCamera) {
  Spawn(
      "{position: [0, 0, -10], components: {Camera: {orthographic: true, orthographicSize: 3.6}}}");
  Spawn(
      "{name: Sign, scale: 0.01, rect: {pos: [2, 0]}, components: {Canvas: {mode: World}, Image: "
      "}}");
  // A half height of 3.6 units on 360 pixels makes 100 pixels to a unit. The sign is 1 unit wide
  // around x = 640 + 200 = 840, so it ends at 890, between the two points.
  EXPECT_NE(HitAt({880, 400}), "");
  EXPECT_EQ(HitAt({900, 400}), "");
}

TEST_F(PointerTest, AListFollowsDragAndWheelAndSpringsBackFromItsEnds) {
  Show(R"(
- name: List
  rect: [200, 200]
  components: {Image: , ScrollView: {content: Content, deceleration: 0}}
  children: [{name: Content, rect: {anchor: FillTop, height: 600}}])");
  const auto list = Find<ScrollView>("List");
  Vec2 reported;
  list->onValueChanged.Add([&](Vec2 value) { reported = value; });
  Drag(kMiddle, kMiddle + Vec2(0, 200));
  // Of 600 pixels of content 200 are in view, so 400 can scroll. The list starts at its top, 1,
  // and 100 pixels of movement bring it to 1 - 100 / 400 = 0.75.
  EXPECT_NEAR(reported.y, 0.75f, 0.001f);

  MoveMouse(kMiddle);
  PostInput(WheelEvent{-50});
  RunFrames();
  EXPECT_NEAR(reported.y, 0, 0.001f);

  Drag(kMiddle, kMiddle + Vec2(0, 200));
  EXPECT_LT(reported.y, -0.02f);
  RunFor(2);
  EXPECT_NEAR(reported.y, 0, 0.001f);

  list->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(OnScreen("Content").YMax(), OnScreen("List").YMax(), 0.01f);
}

TEST_F(PointerTest, ATextFieldIsEditedByKeysThatFeedNoAction) {
  Show(R"(
- name: Field
  components: {Image: , TextField: {label: Label, characterLimit: 4}}
  children: [{name: Label, rect: Fill, components: {Text: {align: Left, wrap: false}}}])");
  const auto field = Find<TextField>("Field");
  std::string submitted;
  field->onSubmit.Add([&](std::string text) { submitted = text; });
  InputPlayer::Get().OnButtonDown(ControlScheme::Current().ActionId("Pause")).Add([] {
    heard += "pause ";
  });
  const auto press = [](KeyCode key) {
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
  };
  press(KeyCode::P);
  // The line break is dropped, leaving "pøxy" at the limit of 4. The arrow and the backspace take
  // out the x, and of the two characters typed next only the first fits: "pø日y". The limit counts
  // characters, not bytes.
  PostInput(TextEvent{"pø\nxy"});
  for (const KeyCode key : {KeyCode::LeftArrow, KeyCode::Backspace}) press(key);
  PostInput(TextEvent{"日本"});
  for (const KeyCode key : {KeyCode::Return, KeyCode::Backspace, KeyCode::P}) press(key);
  DeliverInput();
  EXPECT_EQ(submitted, "pø日y");
  EXPECT_EQ(field->GetText(), submitted);
  // The first P went to the field while it was being edited; the one after Return reached the
  // action.
  EXPECT_EQ(Heard(), "pause ");
}

TEST_F(PointerTest, ATextFieldSelectsCutsAndPastesWithinItsLimit) {
  Show(R"(
- name: Field
  components: {Image: , TextField: {label: Label, characterLimit: 8}}
  children: [{name: Label, rect: Fill, components: {Text: {align: Left, wrap: false}}}])");
  const auto field = Find<TextField>("Field");
  const auto press = [](KeyCode key) {
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
  };
  const auto withHeld = [&](KeyCode held, std::initializer_list<KeyCode> keys) {
    PostInput(KeyEvent{held, true});
    for (const KeyCode key : keys) press(key);
    PostInput(KeyEvent{held, false});
  };
  PostInput(TextEvent{"seed42"});
  press(KeyCode::Home);
  withHeld(KeyCode::LeftShift,
           {KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::RightArrow});
  withHeld(KeyCode::LeftControl, {KeyCode::X});
  DeliverInput();
  EXPECT_EQ(field->GetText(), "42");
  EXPECT_EQ(Clipboard::Text(), "seed");

  press(KeyCode::End);
  // The first paste makes "42seed", six characters, so the second has room for two more of its
  // four.
  withHeld(KeyCode::LeftControl, {KeyCode::V, KeyCode::V});
  DeliverInput();
  EXPECT_EQ(field->GetText(), "42seedse") << "a paste stops at the limit";

  // Typing over a selection replaces it; an arrow without shift only ends the selection.
  withHeld(KeyCode::LeftShift, {KeyCode::Home});
  press(KeyCode::RightArrow);
  PostInput(TextEvent{"!"});
  withHeld(KeyCode::LeftControl, {KeyCode::A});
  // The field is full at 8, so this text fits only because it replaces the selection.
  PostInput(TextEvent{"0x2A"});
  DeliverInput();
  EXPECT_EQ(field->GetText(), "0x2A");
  Clipboard::SetText({});
}

}  // namespace
}  // namespace engine
