/*
 * Checks where the layout puts rectangles, in screen coordinates that start at the bottom left of
 * a 1280 by 720 screen. Show builds a canvas from a snippet, RunFrames or RebuildNow lets the
 * layout work, and OnScreen reads a named element back as x, y, width and height. The tests go
 * from plain anchors over canvases that fit themselves to the screen to rows, columns and grids,
 * and end by counting rebuilds.
 */
#include "engine/canvas/layout/layout.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/text/text.h"
#include "engine/core/clone.h"
#include "engine/gfx/screen.h"
#include "support/canvas_test.h"

namespace engine {
namespace {

using LayoutTest = test::CanvasTest;

TEST_F(LayoutTest, ContentPlacesRectanglesByAnchorAndMargin) {
  // Four margins are left, right, top and bottom: [1, 2, 3, 4] gives x = 1, y = 4, width 1280 - 3
  // = 1277 and height 720 - 7 = 713. In the last case the element is centred in height before it
  // is moved, so y = 360 - 10 + 9 = 359.
  const struct {
    const char* rect;
    Rect expected;
  } cases[] = {{"Fill", {0, 0, 1280, 720}},
               {"[200, 60]", {540, 330, 200, 60}},
               {"{anchor: Fill, margin: [1, 2, 3, 4]}", {1, 4, 1277, 713}},
               {"{anchor: TopRight, size: 50, margin: [10, 20]}", {1220, 650, 50, 50}},
               {"{anchor: FillBottom, height: 30, margin: 5}", {5, 5, 1270, 30}},
               {"{anchor: Left, size: 20, pos: [7, 9]}", {7, 359, 20, 20}}};
  for (const auto& c : cases) {
    Show(fmt::format("[{{name: A, rect: {}}}]", c.rect));
    EXPECT_EQ(OnScreen("A"), c.expected) << c.rect;
  }
}

TEST_F(LayoutTest, ShortFormsMergeWithWhatExtendsThem) {
  AddContent("templates", "{name: Sheet, rect: Fill}");
  Show("[{name: A, extends: Sheet, rect: {margin: 10}}]");
  EXPECT_EQ(OnScreen("A"), Rect(10, 10, 1260, 700));
}

TEST_F(LayoutTest, ThePivotSlidesAnElementButAPositionAndACopyStayPut) {
  Show("[{name: A, rect: [100, 40]}, {name: B, rect: {anchor: TopLeft}}]");
  const auto element = Find<RectTransform>("A");
  // The pivot stays at the screen's centre, 640, 360, so moving it from the element's middle to
  // its lower left corner slides the rectangle right and up by half its size.
  element->SetPivot({0, 0});
  EXPECT_EQ(OnScreen("A"), Rect(640, 360, 100, 40));
  element->SetPosition({10, 20, 0});
  element->SetParent(Find<RectTransform>("B"));
  RunFrames();
  EXPECT_EQ(OnScreen("A"), Rect(10, 20, 100, 40));
  EXPECT_EQ(Instantiate(element, element->Parent())->BoundsIn(nullptr), OnScreen("A"));
}

TEST_F(LayoutTest, TheScalerKeepsTheReferenceAreaInViewOnAnyScreen) {
  const auto rect = Spawn("components: {Canvas: , CanvasScaler: {referenceResolution: [200, 100]}}")
                        ->GetComponent<RectTransform>();
  // The scale is the smaller of the two ratios of screen to reference. For 400 by 50 these are 2
  // and 0.5, so the canvas measures 400 / 0.5 = 800 by 50 / 0.5 = 100.
  const struct {
    Vec2Int screen;
    Vec2 size;
  } cases[] = {{{400, 400}, {200, 200}}, {{400, 50}, {800, 100}}, {{1, 1}, {200, 200}}};
  for (const auto& c : cases) {
    Screen::ReportSize(c.screen, false);
    RunFrames();
    EXPECT_LT(Distance(rect->Size(), c.size), 0.01f);
  }
}

TEST_F(LayoutTest, AnOverlayCanvasFillsTheScreenAgainWhileItIsARootAndOnlyThen) {
  const auto outer = Spawn("components: {Canvas: }")->GetComponent<RectTransform>();
  const auto inner = Spawn("components: {Canvas: }")->GetComponent<RectTransform>();
  Vec2 screen(1280, 720);
  const auto fills = [&] {
    RunFrames();
    return inner->Size() == screen && inner->Position() == Vec3(screen / 2.0f, 0);
  };
  EXPECT_TRUE(fills());
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"moved by hand", [&] { inner->SetPosition({5, 5, 0}); }},
      {"sized by hand", [&] { inner->SetSize(kHorizontal, 100); }},
      {"the screen changes", [&] { Screen::ReportSize({800, 600}, false), screen = {800, 600}; }},
      {"and back", [&] { Screen::ReportSize({1280, 720}, false), screen = {1280, 720}; }},
  };
  for (const auto& [step, make] : steps) {
    make();
    EXPECT_TRUE(fills()) << step;
  }
  inner->SetParent(outer);
  inner->SetSize(kHorizontal, 100);
  EXPECT_FALSE(fills()) << "below another canvas";
  inner->SetParent(Ref<Transform>());
  EXPECT_TRUE(fills()) << "a root again";
}

// Whether a canvas is a root, and its scaler, are kept between frames: they must follow a canvas
// put on the object above, and a scaler that comes or goes, as the tree stands.
TEST_F(LayoutTest, ACanvasFitsAsTheTreeNowStandsAboveItAndOnIt) {
  const auto inner = Spawn("components: {Canvas: }")->GetComponent<Canvas>();
  const auto rect = inner->GetComponent<RectTransform>();
  const Ref<SceneObject> holder = SceneObject::Create("Holder");
  rect->SetParent(holder->transform);
  const auto fills = [&](Vec2 size) {
    // Spoiling the width first makes the check fail unless a fit really happens in these frames.
    rect->SetSize(kHorizontal, 100);
    RunFrames();
    return Distance(rect->Size(), size) < 0.01f;
  };
  const Vec2 screen(1280, 720);
  EXPECT_TRUE(inner->IsRoot());
  EXPECT_TRUE(fills(screen));
  const Ref<Canvas> outer = holder->AddComponent<Canvas>();
  EXPECT_FALSE(inner->IsRoot());
  EXPECT_FALSE(fills(screen)) << "below a canvas put on the object above";
  Destroy(outer);
  RunFrames();
  EXPECT_TRUE(inner->IsRoot());
  EXPECT_TRUE(fills(screen)) << "that canvas gone";
  const Ref<CanvasScaler> scaler = inner->sceneObject->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {640, 360};
  EXPECT_TRUE(fills({640, 360})) << "a scaler come since";
  Destroy(scaler);
  RunFrames();
  EXPECT_TRUE(fills(screen)) << "the scaler gone";
  const Ref<SceneObject> scaled = SceneObject::Create("Scaled");
  scaled->transform->SetLocalScale(Vec3(2));
  rect->SetParent(scaled->transform);
  RunFrames();
  EXPECT_NEAR(rect->WorldScale().x, 1, 1e-5f) << "moved below a scaled object";
  Destroy(holder);
  Destroy(scaled);
}

TEST_F(LayoutTest, ARowGivesLeastThenPreferredThenFlexibleRoom) {
  Show(R"(
- name: Row
  rect: {anchor: BottomLeft, size: [300, 50]}
  components: {RowLayout: {padding: [-10, 0], spacing: 20, align: Left}}
  children:
    - {name: A, components: {LayoutElement: {min: 20, preferred: [100, 30]}}}
    - {name: Off, active: false, components: {LayoutElement: {width: 80}}}
    - {name: B, components: {LayoutElement: {preferred: [40, 10], flexible: 1}}})");
  // The padding of -10 on both sides widens the room to 320, and the gap of 20 leaves 300.
  // Preferred widths use 140, and the other 160 go to B, which is flexible: 40 + 160 = 200. Off is
  // inactive and takes neither room nor a gap.
  EXPECT_EQ(OnScreen("A"), Rect(-10, 10, 100, 30));
  EXPECT_EQ(OnScreen("B"), Rect(110, 0, 200, 50));

  Find<RectTransform>("Row")->SetSize(kHorizontal, 80);
  Layout::RebuildNow(*Find<RectTransform>("Row"));
  // At 80 wide, 80 + 20 - 20 = 80 are left. The least widths, 20 and 0, come first; the remaining
  // 60 are half of the 120 still wanted, so A gets 20 + 40 and B gets 20.
  EXPECT_EQ(OnScreen("A").width, 60);
  EXPECT_EQ(OnScreen("B").width, 20);
}

TEST_F(LayoutTest, AFittedColumnFollowsItsWrappedTextAndItsGrid) {
  Show(R"(
- name: Column
  rect: {anchor: BottomLeft, width: 100}
  components: {ColumnLayout: {expand: Width}, SizeFitter: Height}
  children:
    - {name: Label, components: {Text: {text: oar, size: 20}}}
    - name: Grid
      components: {GridLayout: {cellSize: 40, spacing: 10}}
      children: [{name: A, rect: Fill}, {name: B, rect: Fill}, {name: C, rect: Fill}])");
  // Two cells and a gap, 40 + 10 + 40 = 90, fit across 100, so three cells need two rows, again 90
  // high. The one line of text adds 25.
  EXPECT_EQ(OnScreen("Column").height, 25 + 90);
  EXPECT_EQ(OnScreen("B"), Rect(50, 50, 40, 40));

  Find<Text>("Label")->SetText("oar and sail and oar");
  Find<Transform>("A")->sceneObject->SetActive(false);
  RunFrames();
  // The longer text wraps to two lines, 50, and with A switched off the two cells left fit in one
  // row of 40.
  EXPECT_EQ(OnScreen("Column").height, 50 + 40);
  EXPECT_EQ(OnScreen("B"), Rect(0, 0, 40, 40));
}

TEST_F(LayoutTest, ARowThatLeavesSizesAloneMakesRoomForAChildThatFitsItself) {
  Show(R"(
- components: {RowLayout: {control: None}}
  children: [{name: A, components: {SizeFitter: , LayoutElement: {width: 30}}}, {name: B, rect: Top}])");
  EXPECT_EQ(OnScreen("B").x - OnScreen("A").x, 30);
}

TEST_F(LayoutTest, AnUnchangedCanvasRebuildsNothing) {
  Show(R"(
- name: Panel
  components: {Image: , CanvasGroup: , ColumnLayout: , SizeFitter: }
  children: [{name: A, components: {Text: {text: oar}}}, {name: B, components: {Text: {text: sail}}}])");
  // A running total, so the checks compare with this value. An equal text, a group's alpha and a
  // moved panel must not add to it; a new colour adds one over the three frames, not one for each.
  const int settled = Canvas::RebuildCount();
  Find<Text>("A")->SetText("oar");
  Find<CanvasGroup>("Panel")->alpha = 0.5f;
  Find<RectTransform>("Panel")->SetAnchoredPosition({30, 30});
  RunFrames(3);
  EXPECT_EQ(Canvas::RebuildCount(), settled);

  Find<Text>("A")->SetColor(kRed);
  RunFrames(3);
  EXPECT_EQ(Canvas::RebuildCount(), settled + 1);
}

}  // namespace
}  // namespace engine
