/*
 * Draws small canvases and judges most of them by the pixels that come out. Show replaces the
 * test's canvas with one built from a snippet of content, RunFrames lets it settle, and ScreenAt
 * or InkBounds reads the result. The screen is 64 pixels square and ScreenAt takes world units
 * from its centre, 32 pixels to a unit, so expected rectangles can be worked out by hand. The
 * first test reads no pixels and checks the order in which canvases are walked.
 */
#include "support/drawing_test.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_walk.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/glyph_atlas.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/lifetime.h"
#include "engine/gfx/sprite.h"
#include "engine/text/font.h"

namespace engine {
namespace {

struct CanvasDrawingTest : test::DrawingTest {
  CanvasDrawingTest() {
    AddCamera();
    AddContent("templates", R"(
{name: Red, rect: Fill, components: {Image: {color: [1, 0, 0]}}}
---
{name: Green, rect: Fill, components: {Image: {color: [0, 1, 0]}}})");
  }

  void Show(const std::string& children) {
    if (canvas) Destroy(canvas);
    canvas = Spawn(fmt::format("{{components: {{Canvas: }}, children: [{}]}}", children));
    RunFrames();
  }

  /// The pixels that are more lit than not.
  static Rect InkBounds() {
    // Only red is looked at, so white and red count as ink and pure green does not. The far edge
    // is x + 1 and y + 1, which makes a single lit pixel one wide; with no ink the bounds stay at
    // infinity, inside out.
    const Image screen = Graphics::CaptureScreen();
    Vec2 min(kInfinity), max(-kInfinity);
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        if (screen.At(x, y).r < 128) continue;
        min = glm::min(min, Vec2(x, y));
        max = glm::max(max, Vec2(x + 1, y + 1));
      }
    }
    return Rect::FromMinMax(min, max);
  }

  Ref<SceneObject> canvas;
};

TEST_F(CanvasDrawingTest, LayersComeInTheWorldFirstThenOverlaysEachBySortingOrderThenInTurn) {
  const struct {
    const char* mode;
    int order;
  } made[] = {{"Overlay", 2}, {"World", 1},   {"Overlay", -1}, {"Overlay", 2},
              {"World", -3},  {"Overlay", 0}, {"World", 1},    {"Overlay", 2}};
  std::vector<Ref<SceneObject>> spawned;
  for (const auto& canvas : made) {
    spawned.push_back(
        Spawn(fmt::format("{{rect: Fill, components: {{Canvas: {{mode: {}, "
                          "sortingOrder: {}}}}}}}",
                          canvas.mode, canvas.order)));
  }
  const auto orderOf = [&](const std::vector<CanvasLayer>& layers) {
    std::vector<int> order;
    for (const CanvasLayer& layer : layers) {
      const auto found = std::ranges::find(spawned, layer.canvas->sceneObject);
      if (found != spawned.end()) order.push_back(found - spawned.begin());
    }
    return order;
  };
  const auto all = [](const Canvas&) { return true; };
  // World canvases by order are 4 (-3), then 1 and 6 (both 1); overlays are 2 (-1), 5 (0), then 0,
  // 3 and 7 (all 2). Equals keep the turn in which they were spawned.
  EXPECT_THAT(orderOf(WalkCanvases(all)), testing::ElementsAre(4, 1, 6, 2, 5, 0, 3, 7));

  // A list kept from walk to walk puts its layers back where they were sorted last time; the
  // order must still follow the canvases as they are now.
  std::vector<CanvasLayer> kept;
  WalkCanvases(all, kept);
  spawned[1]->GetComponent<Canvas>()->sortingOrder = -5;
  spawned[7]->GetComponent<Canvas>()->sortingOrder = -1;
  spawned[5]->SetActive(false);
  WalkCanvases(all, kept);
  // Canvas 1 moves ahead of 4, and 7 ties with 2 at -1 but was spawned later, so it follows; the
  // inactive 5 is gone.
  EXPECT_THAT(orderOf(kept), testing::ElementsAre(1, 4, 6, 2, 7, 0, 3));
  EXPECT_EQ(orderOf(kept), orderOf(WalkCanvases(all)));
  // The layer of a canvas gone from the middle of the order goes with it.
  spawned[7]->SetActive(false);
  WalkCanvases(all, kept);
  EXPECT_THAT(orderOf(kept), testing::ElementsAre(1, 4, 6, 2, 0, 3));
}

TEST_F(CanvasDrawingTest, OrderGroupsAndMasksDecideWhatIsSeen) {
  // Nested alphas multiply: 0.5 * 0.4 = 0.2, and 0.2 * 255 = 51, which is 33 in hex. The diamond
  // holds a point when |x| + |y| is below 30 / sqrt(2) = 21.2 pixels, so 4.8 + 4.8 is in and 16 +
  // 16 is out. In the last case the inner mask alone would let red through at the corner.
  const struct {
    const char *children, *middle, *corner;
  } cases[] = {
      {"{extends: Red}, {extends: Green, rect: {margin: 24}, position: [0, 0, 500]}", "00FF00",
       "FF0000"},
      {"{extends: Red, components: {Canvas: {overrideSorting: true, sortingOrder: 1}}}, {extends: "
       "Green}",
       "FF0000", "FF0000"},
      {"{extends: Red, components: {Canvas: {sortingOrder: 1}}}, {extends: Green}", "00FF00",
       "00FF00"},
      {"{extends: Red, components: {Canvas: {visible: false}}}", "000000", "000000"},
      {"{rect: Fill, components: {CanvasGroup: {alpha: 0.5}}, children: [{extends: Red, "
       "components: {CanvasGroup: {alpha: 0.4}}}]}",
       "330000", "330000"},
      {"{extends: Red, components: {Image: {type: Filled, fillAmount: 0.6}}}", "FF0000", "000000"},
      {"{rect: [16, 16], components: {RectMask: }, children: [{extends: Red, rect: {margin: "
       "-50}}]}",
       "FF0000", "000000"},
      // A diamond, whose upright bounds hold the corner.
      {"{rect: [30, 30], rotation: [0, 0, 45], components: {Image: , Mask: {showGraphic: false}}, "
       "children: [{extends: Red, rect: {margin: -50}}]}",
       "FF0000", "000000"},
      // The inner mask reaches out of the outer one, and is gone again for its later sibling.
      {"{rect: [16, 16], components: {Image: , Mask: }, children: [{rect: {size: 30, pos: 17}, "
       "components: {Image: , Mask: }, children: [{extends: Red}]}, {extends: Green, rect: "
       "{margin: -50}}]}",
       "00FF00", "000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    Show(c.children);
    // The middle point lies 0.15 * 32 = 4.8 pixels from the centre along both axes, the corner
    // point 16. A square of 16, or one with margins of 24, reaches 8 pixels out, so it holds the
    // first and not the second.
    EXPECT_EQ(ScreenAt(0.15f, 0.15f), c.middle);
    EXPECT_EQ(ScreenAt(0.5f, 0.5f), c.corner);
  }
}

TEST_F(CanvasDrawingTest, AWorldCanvasIsDrawnByCamerasThatSeeItsLayerAndClipsThere) {
  const auto sign = Spawn(R"(
scale: 0.01
position: [0.5, 0, 0]
rect: [50, 50]
components: {Canvas: {mode: World}, RectMask: }
children: [{extends: Red, rect: {margin: -500}}])");
  RunFrames();
  // The sign is 50 * 0.01 = 0.5 units wide, 16 pixels, and its centre lies 0.5 units right of the
  // middle, at x = 48, so it spans 40 to 56. The mask cuts the much larger red child to that.
  EXPECT_EQ(InkBounds(), Rect(40, 24, 16, 16));
  Camera::All().front()->cullingMask = ~LayerMask::Of(sign->layer);
  EXPECT_EQ(ScreenAt(0.5f, 0), "000000");
}

// A camera's own backdrop hangs below the turned rig that carries the camera, and must still
// cover the screen square on, at its own size.
TEST_F(CanvasDrawingTest, AnOverlayCoversTheScreenBelowATurnedAndScaledParent) {
  Spawn(R"(
rotation: [30, 45, 10]
scale: 2
children:
  - rect: Fill
    components: {Canvas: }
    children: [{extends: Red, rect: {margin: 8}}])");
  RunFrames();
  EXPECT_EQ(InkBounds(), Rect(8, 8, 48, 48));
}

// A fit that would change nothing is left out, so what moves after one must bring the next: the
// parent turned and scaled again, or the canvas's own rectangle changed by someone else.
TEST_F(CanvasDrawingTest, AnOverlayIsFittedAgainWhenItsParentOrItsRectChanges) {
  const Ref<SceneObject> rig = Spawn(R"(
children:
  - rect: Fill
    components: {Canvas: }
    children: [{extends: Red, rect: {margin: 8}}])");
  RunFrames();
  ASSERT_EQ(InkBounds(), Rect(8, 8, 48, 48));
  rig->transform->SetRotation(FromEuler(20, 60, 5));
  rig->transform->SetLocalScale(Vec3(3));
  RunFrames();
  EXPECT_EQ(InkBounds(), Rect(8, 8, 48, 48));
  // The rig stands still this time, so the change to the canvas's own rectangle must be enough to
  // bring the next fit.
  RectOf(*rig->ChildObjects()[0])->SetSizeDelta(Vec2(10));
  RunFrames();
  EXPECT_EQ(InkBounds(), Rect(8, 8, 48, 48));
}

TEST_F(CanvasDrawingTest, ASlicedImageKeepsItsBorder) {
  const auto texture = PixelTexture::Create(3, 3, kBlack);
  texture->SetPixel(1, 1, kWhite);
  texture->filter = TextureFilter::Point;
  Show("{rect: Fill, components: {Image: {borderScale: 4}}}");
  // A one-pixel border drawn 8 pixels wide leaves 64 - 2 * 8 = 48 of white. Stretched as a whole,
  // the middle pixel would cover a third of the screen, about 21.
  canvas->GetComponentInChildren<CanvasImage>()->SetSprite(
      Sprite::Create(texture, {0, 0, 3, 3}, Vec2(0.5f), 50, Vec4(1)));
  RunFrames();
  EXPECT_EQ(InkBounds(), Rect(8, 8, 48, 48));
}

TEST_F(CanvasDrawingTest, CapitalsStandInTheMiddleAndSurviveAFullAtlas) {
  Show("{rect: Fill, components: {Text: {text: H, size: 40}}}");
  const Rect ink = InkBounds();
  EXPECT_LE(Distance(ink.Center(), Vec2(kScreenSide / 2)), 1);
  EXPECT_NEAR(ink.height, 29, 1);
  EXPECT_EQ(ScreenAt(0, 0.3f), "000000");

  const auto clearings = std::make_shared<int>(0);
  GlyphAtlas::Get().onCleared.Add([clearings] { ++*clearings; });
  const ShapedGlyph first = Font::Default()->Shape("島").Glyphs().front();
  // Asking for one new glyph after another fills the atlas until it clears itself, the H included;
  // the frame below must then bring the H back.
  for (int i = 0; *clearings == 0; ++i) GlyphAtlas::Get().Find(*first.face, first.index + i);
  RunFrames();
  EXPECT_EQ(InkBounds(), ink);
}

TEST_F(CanvasDrawingTest, GlyphsOfPlainLatinAreMadeAheadAsTheAtlasMakesThem) {
  const std::vector<ShapedGlyph> latin = Font::Default()->Shape("Skerwind, 0123: {x}!").Glyphs();
  // Without the wait, a glyph still in the making could be missing and fail the test by timing.
  GlyphAtlas::AwaitFieldsAhead();
  for (const ShapedGlyph& glyph : latin) {
    const std::optional<GlyphCoverage> ahead = GlyphAtlas::FieldMadeAhead(*glyph.face, glyph.index);
    ASSERT_TRUE(ahead) << "glyph " << glyph.index;
    const GlyphCoverage here = GlyphAtlas::Field(*glyph.face, glyph.index);
    EXPECT_EQ(std::tie(ahead->width, ahead->height, ahead->left, ahead->bottom, ahead->pixels),
              std::tie(here.width, here.height, here.left, here.bottom, here.pixels))
        << "glyph " << glyph.index;
  }
  // A fallback face's glyphs are made where they are asked for.
  const ShapedGlyph island = Font::Default()->Shape("島").Glyphs().front();
  EXPECT_FALSE(GlyphAtlas::FieldMadeAhead(*island.face, island.index));
}

TEST_F(CanvasDrawingTest, LabelsOfAllFontsShareADrawCall) {
  Show(
      "{components: {Text: {text: Oar, font: Title}}}, {components: {Text: {text: 島, size: 12, "
      "color: [1, 0, 0]}}}");
  Graphics::CaptureScreen();
  // Font, size, colour and face all differ between the two labels, the 島 coming from a fallback
  // face, and none of that may split the batch.
  EXPECT_EQ(Graphics::Counts().drawCalls, 1);
}

}  // namespace
}  // namespace engine
