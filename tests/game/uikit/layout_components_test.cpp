/*
 * Checks layout helpers by the rectangles they produce on a canvas of 1280 by 720: a scroll item
 * shrinking at its view's edge, a size transfer, a layout run on activation, and splitting by
 * weights.
 */
#include "game/render/canvas/rect_transform_extensions.h"
#include "game/uikit/layout/rect_extensions.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using LayoutComponentsTest = test::CanvasTest;

TEST_F(LayoutComponentsTest, AScrollItemShrinksAgainstTheEdgeOfItsView) {
  const struct {
    float x, factor;
    Rect expected;
  } cases[] = {{50, 1, {130, 80, 40, 40}},
               {100, 1, {180, 90, 20, 20}},
               {100, 0, {160, 80, 40, 40}},
               {-500, 1, {0, 100, 0, 0}}};
  for (const auto& c : cases) {
    Show(fmt::format(R"(
- rect: {{anchor: BottomLeft, size: 200}}
  components: {{ScrollView: {{content: Content}}}}
  children:
    - name: Content
      rect: Fill
      children:
        - rect: {{size: 40, pos: [{}, 0]}}
          components: {{ScaledScrollItem: {{target: Picture, scaleFactor: {}}}}}
          children: [{{name: Picture, rect: Fill}}])",
                     c.x, c.factor));
    EXPECT_EQ(OnScreen("Picture"), c.expected);
  }
}

TEST_F(LayoutComponentsTest, SizeTransferCollapsesOnlyTheChosenAxis) {
  Show(
      "[{name: A, rect: {anchor: Fill, margin: 10}, components: {RtSizeTransfer: {horizontal: "
      "true}}}]");
  EXPECT_EQ(Find<RectTransform>("A")->AnchorMax(), Vec2(0, 1));
  // The vertical axis stays stretched with its margins, 720 - 2 * 10 = 700.
  EXPECT_EQ(Find<RectTransform>("A")->Size(), Vec2(1280, 700));
}

TEST_F(LayoutComponentsTest, AnUpdaterLaysOutAsItComesOnAndTheHierarchyRectHoldsWhatIsActive) {
  Show(R"(
- name: Row
  active: false
  rect: {anchor: BottomLeft, size: [128, 72]}
  components: {RowLayout: {control: None}, LayoutUpdater: {updateOnEnable: true}}
  children: [{rect: [100, 10]}, {rect: [100, 10]}, {rect: [900, 900], active: false}])");
  const auto row = Find<RectTransform>("Row");
  row->sceneObject->SetActive(true);
  // No frame runs after activation, so the updater must have laid the row out already. The two
  // active children reach 200, past the row's own 128, and the inactive one of 900 is not counted.
  EXPECT_EQ(GetHirearchyRect(*row), Rect(0, 0, 200, 72));
  EXPECT_EQ(GetScreenSpaceNormalizedRect(*row), Rect(0, 0, 0.1f, 0.1f));
}

TEST(RectExtensions, WeightsShareWhatFixedSizesLeave) {
  // Negative sizes are weights: 300 - 90 leaves 210, shared 1 to 2 as 70 and 140. The results are
  // written back over the weights, so the array can't be used again for another width.
  float sizes[] = {90, -1, 0, -2};
  EXPECT_THAT(SplitHorizontal({10, 5, 300, 7}, sizes),
              ElementsAre(Rect(10, 5, 90, 7), Rect(100, 5, 70, 7), Rect(170, 5, 0, 7),
                          Rect(170, 5, 140, 7)));
  EXPECT_THAT(sizes, ElementsAre(90, 70, 0, 140));
  EXPECT_THAT(SplitVertical({0, 0, 7, 200}, 2),
              ElementsAre(Rect(0, 0, 7, 100), Rect(0, 100, 7, 100)));
}

}  // namespace
}  // namespace skerwind
