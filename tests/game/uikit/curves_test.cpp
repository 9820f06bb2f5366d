/*
 * Builds ribbon meshes between points and checks their vertices, seams and smallest cases. Points
 * sit either at a pivot of the curve's own rectangle or at one of another rectangle they are
 * pinned to. Curves are changed in place, marked dirty and read again after a rebuild.
 */
#include "engine/gfx/geometry.h"
#include "game/uikit/graphics/simple_curve.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

struct CurvesTest : test::CanvasTest {
  const Geometry& MeshOf(std::string_view name) {
    // Frames run first, because the canvas rebuilds stale meshes then; read earlier, the geometry
    // would be the old one.
    RunFrames();
    return Find<Graphic>(name)->GetGeometry();
  }
};

TEST_F(CurvesTest, AStraightRibbonRepeatsItsTextureEveryTenSteps) {
  // From the left edge to the right, 200 units; the estimate leaves out the last fifth.
  Show(R"([{name: Curve, rect: [200, 100], components: {SimpleCurve: {points: [
      {pivot: [0, 0.5], tangent: [30, 0]}, {pivot: [1, 0.5], tangent: [30, 0]}]}}}])");
  const Geometry& mesh = MeshOf("Curve");
  // 18 steps, the end pair and one seam after the tenth.
  ASSERT_EQ(mesh.VertexCount(), 40);
  EXPECT_EQ(mesh.indices.size(), 19u * 6);
  EXPECT_EQ(Vec2(mesh.positions.front()), Vec2(-100, -5));
  EXPECT_EQ(Vec2(mesh.positions[1]), Vec2(-100, 5));
  EXPECT_NEAR(mesh.uvs[0].front().x, 0.1f, 1e-6f);
  EXPECT_EQ(Vec2(mesh.positions.back()), Vec2(100, 5));
  EXPECT_EQ(mesh.uvs[0][18], Vec2(1, 0)) << "a tile ends in a seam";
  EXPECT_EQ(mesh.uvs[0][20].x, 0);

  // A segment with no length has no steps; the end pair then sits at its start.
  const Ref<SimpleCurve> curve = Find<SimpleCurve>("Curve");
  curve->points = {{.pivot = {0.5f, 0.5f}}, {.pivot = {0.5f, 0.5f}}};
  curve->SetDirty();
  const Geometry& still = MeshOf("Curve");
  ASSERT_EQ(still.VertexCount(), 2);
  EXPECT_EQ(Vec2(still.positions[0]), Vec2(0));
  EXPECT_EQ(Vec2(still.positions[1]), Vec2(0));
  EXPECT_TRUE(still.indices.empty());

  // One point makes no segment, so not even an end pair is left.
  curve->points.resize(1);
  curve->SetDirty();
  EXPECT_EQ(MeshOf("Curve").VertexCount(), 0);
}

TEST_F(CurvesTest, PinnedPointsFollowTheirRectangles) {
  Show(R"([
    {name: A, rect: {size: [40, 40], pos: [-300, 100]}},
    {name: B, rect: {size: [40, 40], pos: [300, -100]}},
    {name: Curve, components: {SimpleCurve: {width: 4, points: [
      {pivot: [0.5, 0.5], tangent: [100, 0], rt: ../A},
      {pivot: [0.5, 0.5], tangent: [100, 0], rt: ../B}]}}}])");
  const Geometry& mesh = MeshOf("Curve");
  EXPECT_NEAR(mesh.positions.front().x, -300, 0.5f);
  // The ribbon is 4 wide, so it starts 2 below A's centre, 100 - 2, and ends 2 above B's, -100 +
  // 2.
  EXPECT_NEAR(mesh.positions.front().y, 98, 0.5f);
  EXPECT_EQ(Vec2(mesh.positions.back()), Vec2(300, -98));
}

TEST_F(CurvesTest, ASimplerCurveNeedsBothEndsAndHasAtLeastOneQuad) {
  Show(R"([
    {name: A, rect: {size: [20, 20], pos: [-100, 0]}},
    {name: B, rect: {size: [20, 20], pos: [100, 0]}},
    {name: Bent, rect: {pos: [0, 50]}, components: {SimplerCurve: {
      connection0: {transform: ../A}, connection1: {transform: ../B}}}},
    {name: Loose, components: {SimplerCurve: {connection0: {transform: ../A}}}},
    {name: Still, components: {SimplerCurve: {connection0: {transform: .}, connection1: {transform: .}}}}])");
  const Geometry& bent = MeshOf("Bent");
  // The two ends lie 112 units from the origin, so there are 22 samples.
  ASSERT_EQ(bent.VertexCount(), 44);
  // Seen from Bent, A lies at (-100, -50). The ribbon sets off towards Bent's origin, and its half
  // width of 5 across that direction moves x by 5 * 0.447.
  EXPECT_NEAR(bent.positions[0].x, -100 + 5 * 0.447f, 0.01f);
  // A quadratic curve with the origin as its control point has its middle at a quarter of each
  // end: -12.5 - 12.5 = -25.
  EXPECT_NEAR((bent.positions[20].y + bent.positions[21].y) / 2, -25, 1.5f);
  EXPECT_EQ(MeshOf("Loose").VertexCount(), 4) << "a plain rectangle";
  // Both ends coincide, so the length gives no samples; the minimum of two still makes one quad.
  EXPECT_EQ(MeshOf("Still").VertexCount(), 4);
  EXPECT_EQ(MeshOf("Still").indices.size(), 6u);
}

}  // namespace
}  // namespace skerwind
