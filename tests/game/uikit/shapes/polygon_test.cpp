#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/render/canvas/polygon_style.h"
#include "game/render/canvas/ui_polygon.h"
#include "game/uikit/graphics/polygon_mask.h"
#include "support/canvas_test.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

constexpr Rect kSquare{0, 0, 100, 100};

/// One corner point, copied four times round the centre: a square.
Ref<UiPolygon> OneCorner(int rotations = 4) {
  const Ref<UiPolygon> polygon = CreateAsset<UiPolygon>();
  polygon->points = {UiPolygon::Point({0, 0}, {0, 0})};
  polygon->rotations = rotations;
  return polygon;
}

struct Expected {
  Vec2 position, offset, tangent;
  float walked;
};

void ExpectOutline(const VertexList& outline, std::span<const Expected> expected) {
  ASSERT_EQ(outline.VertexCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const CanvasVertex& v = outline.vertices[i];
    EXPECT_NEAR(Distance(Vec2(v.position), expected[i].position), 0, 1e-4f);
    EXPECT_NEAR(Distance(Vec2(v.normal), expected[i].offset), 0, 1e-4f);
    EXPECT_NEAR(Distance(Vec2(v.tangent), expected[i].tangent), 0, 1e-4f);
    EXPECT_NEAR(v.uv0.x, expected[i].walked, 1e-3f);
    EXPECT_EQ(v.color, Color32(0, 0, 0, 0));
  }
}

using UiPolygonTest = test::EngineTest;

TEST_F(UiPolygonTest, OneCornerTurnedFourTimesWalksASquareCounterClockwise) {
  // By hand: the point is taken turned half a turn, so the walk starts at the top right corner;
  // the first corner emitted is the top left, and the last repeats it with the whole perimeter.
  VertexList outline;
  OneCorner()->Populate(outline, kSquare, false);
  const Expected expected[] = {{{0, 100}, {-1, 1}, {0, 1}, 0},
                               {{0, 0}, {-1, -1}, {-1, 0}, 100},
                               {{100, 0}, {1, -1}, {0, -1}, 200},
                               {{100, 100}, {1, 1}, {1, 0}, 300},
                               {{0, 100}, {-1, 1}, {0, 1}, 400}};
  ExpectOutline(outline, expected);
}

TEST_F(UiPolygonTest, ARadialWalkStartsBelowTheCentreAndAddsEveryCrossing) {
  VertexList outline;
  OneCorner()->Populate(outline, kSquare, true);
  const Expected expected[] = {{{50, 0}, {0, -1}, {0, -1}, 0},   {{100, 0}, {1, -1}, {0, -1}, 50},
                               {{100, 50}, {1, 0}, {1, 0}, 100}, {{100, 100}, {1, 1}, {1, 0}, 150},
                               {{50, 100}, {0, 1}, {0, 1}, 200}, {{0, 100}, {-1, 1}, {0, 1}, 250},
                               {{0, 50}, {-1, 0}, {-1, 0}, 300}, {{0, 0}, {-1, -1}, {-1, 0}, 350},
                               {{50, 0}, {0, -1}, {0, -1}, 400}};
  ExpectOutline(outline, expected);
}

/// A quarter of a frame with cut corners: down the left side, across the cut and along the bottom.
/// Turned four times it rings the square with sixteen corners, four on each side and four cuts.
Ref<UiPolygon> CutCorners() {
  const Ref<UiPolygon> polygon = CreateAsset<UiPolygon>();
  polygon->points = {UiPolygon::Point({0, 0}, {0, 0.4f}), UiPolygon::Point({0, 0}, {0, 0.2f}),
                     UiPolygon::Point({0, 0}, {0.2f, 0}), UiPolygon::Point({0, 0}, {0.4f, 0})};
  return polygon;
}

TEST_F(UiPolygonTest, FourPointsTurnedFourTimesWalkSixteenCornersAndCloseOnTheFirst) {
  // By hand: turned half a turn the quarter runs up the right side to the top right cut; the next
  // frames give the top, the left and the bottom. The first vertex is the second point taken, at
  // (100, 80). On a straight side the offset is the side's normal; at a cut it is mitred, one unit
  // out from both edges: (1, tan 22.5 deg) and its turns. A cut is 20 root 2 long, a side step 20.
  const float m = std::sqrt(2.0f) - 1, d = 0.5f * std::sqrt(2.0f), cut = 20 * std::sqrt(2.0f);
  const Expected expected[] = {
      {{100, 80}, {1, m}, {1, 0}, 0},
      {{80, 100}, {m, 1}, {d, d}, cut},
      {{60, 100}, {0, 1}, {0, 1}, cut + 20},
      {{40, 100}, {0, 1}, {0, 1}, cut + 40},
      {{20, 100}, {-m, 1}, {0, 1}, cut + 60},
      {{0, 80}, {-1, m}, {-d, d}, 2 * cut + 60},
      {{0, 60}, {-1, 0}, {-1, 0}, 2 * cut + 80},
      {{0, 40}, {-1, 0}, {-1, 0}, 2 * cut + 100},
      {{0, 20}, {-1, -m}, {-1, 0}, 2 * cut + 120},
      {{20, 0}, {-m, -1}, {-d, -d}, 3 * cut + 120},
      {{40, 0}, {0, -1}, {0, -1}, 3 * cut + 140},
      {{60, 0}, {0, -1}, {0, -1}, 3 * cut + 160},
      {{80, 0}, {m, -1}, {0, -1}, 3 * cut + 180},
      {{100, 20}, {1, -m}, {d, -d}, 4 * cut + 180},
      {{100, 40}, {1, 0}, {1, 0}, 4 * cut + 200},
      {{100, 60}, {1, 0}, {1, 0}, 4 * cut + 220},
      {{100, 80}, {1, m}, {1, 0}, 4 * cut + 240},
  };
  VertexList outline;
  CutCorners()->Populate(outline, kSquare, false);
  ExpectOutline(outline, expected);
}

TEST_F(UiPolygonTest, ARadialWalkOfFourPointsAddsACrossingOnEverySide) {
  // By hand: the lower left quadrant is first entered at (0, 40), which arms the count; the step
  // from (40, 0) to (60, 0) crosses below the centre at (50, 0), where the walk begins. Each later
  // side is crossed at its middle, (100, 50), (50, 100) and (0, 50), and the walk closes on the
  // crossing below: 16 corners and 5 crossings.
  const float m = std::sqrt(2.0f) - 1, d = 0.5f * std::sqrt(2.0f), cut = 20 * std::sqrt(2.0f);
  const Expected expected[] = {
      {{50, 0}, {0, -1}, {0, -1}, 0},
      {{60, 0}, {0, -1}, {0, -1}, 10},
      {{80, 0}, {m, -1}, {0, -1}, 30},
      {{100, 20}, {1, -m}, {d, -d}, cut + 30},
      {{100, 40}, {1, 0}, {1, 0}, cut + 50},
      {{100, 50}, {1, 0}, {1, 0}, cut + 60},
      {{100, 60}, {1, 0}, {1, 0}, cut + 70},
      {{100, 80}, {1, m}, {1, 0}, cut + 90},
      {{80, 100}, {m, 1}, {d, d}, 2 * cut + 90},
      {{60, 100}, {0, 1}, {0, 1}, 2 * cut + 110},
      {{50, 100}, {0, 1}, {0, 1}, 2 * cut + 120},
      {{40, 100}, {0, 1}, {0, 1}, 2 * cut + 130},
      {{20, 100}, {-m, 1}, {0, 1}, 2 * cut + 150},
      {{0, 80}, {-1, m}, {-d, d}, 3 * cut + 150},
      {{0, 60}, {-1, 0}, {-1, 0}, 3 * cut + 170},
      {{0, 50}, {-1, 0}, {-1, 0}, 3 * cut + 180},
      {{0, 40}, {-1, 0}, {-1, 0}, 3 * cut + 190},
      {{0, 20}, {-1, -m}, {-1, 0}, 3 * cut + 210},
      {{20, 0}, {-m, -1}, {-d, -d}, 4 * cut + 210},
      {{40, 0}, {0, -1}, {0, -1}, 4 * cut + 230},
      {{50, 0}, {0, -1}, {0, -1}, 4 * cut + 240},
  };
  VertexList outline;
  CutCorners()->Populate(outline, kSquare, true);
  ExpectOutline(outline, expected);
}

TEST_F(UiPolygonTest, DegenerateOutlinesStayEmptyAndBounded) {
  const Ref<UiPolygon> polygon = OneCorner();
  const struct {
    std::vector<UiPolygon::Point> points;
    int rotations;
  } cases[] = {{{}, 4},
               {{UiPolygon::Point({0, 0}, {0, 0})}, 0},
               // One point that every copy puts in the same place: the walk gives up.
               {{UiPolygon::Point({0, 0}, {0.5f, 0.5f})}, 4},
               {{UiPolygon::Point({0, 0}, {0, 0})}, -2}};
  for (const auto& c : cases) {
    polygon->points = c.points;
    polygon->rotations = c.rotations;
    for (bool radial : {false, true}) {
      VertexList outline;
      polygon->Populate(outline, kSquare, radial);
      EXPECT_EQ(outline.VertexCount(), 0);
    }
  }
}

TEST_F(UiPolygonTest, ARepeatedPointIsSkippedAndTheWalkRunsOnToItsCount) {
  const Ref<UiPolygon> polygon = OneCorner();
  polygon->points.push_back(polygon->points.front());
  VertexList outline;
  polygon->Populate(outline, kSquare, false);
  ASSERT_EQ(outline.VertexCount(), 9);
  for (const CanvasVertex& v : outline.vertices)
    EXPECT_FLOAT_EQ(Length(Vec2(v.normal)), std::sqrt(2.0f));
}

TEST_F(UiPolygonTest, AMirroredHalfIsWalkedBackInTheMirroredFrame) {
  // Half a diamond from the bottom middle round the left to the top middle, mirrored across x: the
  // points on the mirror line come twice and are skipped the second time.
  const Ref<UiPolygon> polygon = CreateAsset<UiPolygon>();
  polygon->points = {UiPolygon::Point({0, 0}, {0.5f, 1}), UiPolygon::Point({0, 0}, {1, 0.5f}),
                     UiPolygon::Point({0, 0}, {0.5f, 0})};
  polygon->rotations = 2;
  polygon->mirrorMode = UiPolygon::MirrorMode::X;
  VertexList outline;
  polygon->Populate(outline, kSquare, false);
  const Vec2 corners[] = {{0, 50}, {50, 100}, {100, 50}, {50, 0}, {0, 50}, {50, 100}, {100, 50}};
  ASSERT_EQ(outline.VertexCount(), 7);
  for (int i = 0; i < 7; ++i)
    EXPECT_NEAR(Distance(Vec2(outline.vertices[i].position), corners[i]), 0, 1e-4f);
  EXPECT_NEAR(outline.vertices.back().uv0.x, 6 * 50 * std::sqrt(2.0f), 1e-2f);
}

TEST_F(UiPolygonTest, RawPointsArePlacedAsAuthored) {
  const Ref<UiPolygon> polygon = OneCorner();
  polygon->points.emplace_back(Vec2(5, -5), Vec2(1, 0.5f));
  VertexList raw;
  polygon->PupulateRaw(raw, {10, 20, 100, 50});
  ASSERT_EQ(raw.VertexCount(), 2);
  EXPECT_EQ(raw.vertices[0].position, Vec3(10, 20, 0));
  EXPECT_EQ(raw.vertices[1].position, Vec3(115, 40, 0));
  EXPECT_EQ(raw.vertices[1].color, Color32(kWhite));
  EXPECT_TRUE(raw.indices.empty());
}

TEST_F(UiPolygonTest, TheDefaultStyleFansTheCentreAndRingsTheOutlineThreeTimes) {
  VertexList outline, mesh;
  OneCorner()->Populate(outline, kSquare, false);
  const Ref<PolygonStyle> style = CreateAsset<PolygonStyle>();
  style->Populate(mesh, outline, nullptr, kSquare, Color(1, 0.5f, 0.5f, 0.5f), {1, 1});
  // A centre, then five outline vertices of three rings each; per step one fan triangle and two
  // quads.
  ASSERT_EQ(mesh.VertexCount(), 1 + 5 * 3);
  EXPECT_EQ(mesh.indices.size(), 3u * 4 * 5);
  EXPECT_EQ(mesh.vertices[0].position, Vec3(50, 50, 0));
  EXPECT_EQ(mesh.vertices[0].normal, Vec3(1, 1, 1));
  EXPECT_EQ(mesh.vertices[0].color, Color32(Color(1, 0.5f, 0.5f, 0.5f)));
  const CanvasVertex& ink = mesh.vertices[1 + 3 + 1];
  EXPECT_TRUE(test::Near(ink.position, {0, 0, 0}));
  EXPECT_TRUE(test::Near(ink.normal, {-1, -1, 1}));
  EXPECT_EQ(ink.uv1, Vec2(1, 0));
  EXPECT_TRUE(test::Near(ink.uv0, {100, 0}));
  EXPECT_EQ(ink.color, Color32(0, 0, 0, 128));
  EXPECT_EQ(mesh.vertices[1 + 3 + 2].color, Color32(0, 0, 0, 0));
  EXPECT_EQ(mesh.vertices[1 + 3 + 2].uv1, Vec2(2, 0));
  const std::vector<int> firstStep(mesh.indices.begin(), mesh.indices.begin() + 15);
  EXPECT_EQ(firstStep, (std::vector<int>{0, 4, 1, 5, 2, 1, 4, 5, 1, 6, 3, 2, 5, 6, 2}));
}

TEST_F(UiPolygonTest, StylesLayASpriteAcrossTheShapeOrAlongItsBorder) {
  VertexList outline;
  OneCorner()->Populate(outline, kSquare, false);
  const Ref<Sprite> sprite = Sprite::Create(PixelTexture::Create(100, 100), {50, 0, 50, 100});
  const Ref<PolygonStyle> style = CreateAsset<PolygonStyle>();
  style->segments = {PolygonStyle::Segment(4, 0, 1, kWhite, 0, 0, 0)};
  using enum PolygonStyle::UvMode;
  // u at the five outline corners: across the shape, then along the border by its modes.
  const struct {
    PolygonStyle::UvMode mode;
    std::array<float, 5> u;
  } cases[] = {{Fill, {0.5f, 0.5f, 1, 1, 0.5f}},
               {BorderFull, {1, 1, 1, 1, 1}},
               {BorderHalf, {1, 0.5f, 1, 0.5f, 1}},
               {BorderQuarters, {1, 1, 1, 1, 1}},
               {BorderTiled, {1, 1, 1, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    style->borderMode = c.mode;
    VertexList source = outline, mesh;
    style->Populate(mesh, source, sprite.Get(), kSquare, kWhite, {1, 1});
    ASSERT_EQ(mesh.VertexCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(mesh.vertices[i].uv0.x, c.u[i], 1e-5f);
    // Pushed four units out along the mitred direction, and as high.
    EXPECT_TRUE(test::Near(mesh.vertices[1].position, {-4, -4, 4}));
    EXPECT_EQ(mesh.vertices[1].color, Color32(kWhite));
  }
  // A border over no outline has nothing to follow.
  VertexList empty, mesh;
  style->Populate(mesh, empty, sprite.Get(), kSquare, kWhite, {1, 1});
  EXPECT_EQ(mesh.VertexCount(), 0);
}

using PolygonMaskTest = test::CanvasTest;

TEST_F(PolygonMaskTest, DrawsOnlyWithOutlineAndStyleAndMirrorsTheOffset) {
  Show(
      "[{name: Plate, rect: {anchor: BottomLeft, size: [100, 100]}, components: {PolygonMask: }}]");
  const auto plate = Find<PolygonMask>("Plate");
  EXPECT_EQ(plate->GetGeometry().VertexCount(), 0);
  plate->polygon(OneCorner());
  RunFrames();
  EXPECT_EQ(plate->GetGeometry().VertexCount(), 0);

  const Ref<PolygonStyle> style = CreateAsset<PolygonStyle>();
  style->offset = {3, 2};
  plate->style(style);
  RunFrames();
  EXPECT_EQ(plate->GetGeometry().VertexCount(), 16);
  EXPECT_EQ(plate->GetGeometry().positions[0], Vec3(53, 52, 0));

  plate->transform->SetLocalScale({-2, 2, 1});
  style->offset = {3, 2};
  plate->style(style);
  RunFrames();
  EXPECT_EQ(plate->GetGeometry().positions[0], Vec3(47, 52, 0));
}

}  // namespace
}  // namespace skerwind
