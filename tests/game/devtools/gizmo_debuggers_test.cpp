#include "game/devtools/gizmo_debuggers.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/content/assets.h"
#include "engine/gfx/gizmo_view.h"
#include "engine/gfx/gizmos.h"
#include "engine/gfx/shader.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/units/agent.h"
#include "game/units/brain.h"
#include "support/drawing_test.h"
#include "support/engine_test.h"
#include "support/nav_field.h"

namespace skerwind {
namespace {

using namespace engine;

/// Each line's length, colour by colour.
struct Drawn {
  int lines = 0;
  std::map<float, int> byAlpha;
  float whiteLength = 0;
};

Drawn Draw(const Ref<SceneObject>& root) {
  const LineBatch batch = Gizmos::Collect({}, root);
  const Geometry& lines = batch.Lines();
  Drawn drawn;
  for (size_t i = 0; i + 1 < lines.indices.size(); i += 2) {
    const Color color = lines.colors[lines.indices[i]];
    ++drawn.lines;
    ++drawn.byAlpha[std::round(color.a * 100) / 100];
    if (color.r == 1 && color.g == 1 && color.b == 1)
      drawn.whiteLength +=
          glm::length(lines.positions[lines.indices[i + 1]] - lines.positions[lines.indices[i]]);
  }
  return drawn;
}

TEST(TriFlowDebugger, ContoursAreDenseNearAndSparseFar) {
  // min(3d, sqrt(20 d)): the two meet at d = 20 / 9.
  const struct {
    float distance, level;
  } cases[] = {{0, 0}, {0.5f, 1.5f}, {1, 3}, {20 / 9.0f, 20 / 3.0f}, {5, 10}, {20, 20}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TriFlowDebugger::Level(c.distance), c.level);
}

class GizmoDebuggers : public test::EngineTest {};

TEST_F(GizmoDebuggers, TheMeshDrawsItsEdgesAndInWeightModeItsPipesShares) {
  // Two by two unit squares: nine vertices, sixteen edges (eight round the rim) and thirty-two
  // pipes, whose weights add up to one at each vertex.
  const Ref<Island> island = Make<Island>();
  island->navManager = island->sceneObject->AddComponent<NavigationManager>();
  island->navManager->navigationMesh = FlatNavField(2);
  const Ref<NavMeshDebugger> debugger = Make<NavMeshDebugger>();
  Drawn drawn = Draw(debugger->sceneObject);
  EXPECT_EQ(drawn.lines, 0);  // no island yet

  debugger->OnSetup(island);
  drawn = Draw(debugger->sceneObject);
  EXPECT_EQ(drawn.lines, 16);
  EXPECT_EQ(drawn.byAlpha[0.3f], 8);
  EXPECT_EQ(drawn.byAlpha[0.5f] + drawn.byAlpha[1.0f], 8);

  debugger->gizmoMode = NavMeshDebugger::GizmoMode::Weight;
  drawn = Draw(debugger->sceneObject);
  EXPECT_EQ(drawn.lines, 16 + 32);
  EXPECT_NEAR(drawn.whiteLength, 9 * 0.5f, 1e-4f);
}

TEST_F(GizmoDebuggers, TheirLinesAreLiftedTowardsTheViewCamera) {
  // An orthographic view looking along +z sees every line 0.2 nearer, and in the same place.
  const Ref<Island> island = Make<Island>();
  island->navManager = island->sceneObject->AddComponent<NavigationManager>();
  island->navManager->navigationMesh = FlatNavField(2);
  const Ref<NavMeshDebugger> mesh = Make<NavMeshDebugger>();
  mesh->OnSetup(island);
  const Ref<FormationDebugger> grid = Make<FormationDebugger>();
  const Ref<Camera> camera = Make<Camera>();
  camera->orthographic = true;
  camera->transform->SetPosition({1, 5, -10});
  for (const Ref<SceneObject>& root : {mesh->sceneObject, grid->sceneObject}) {
    const std::vector<Vec3> plain = Gizmos::Collect({}, root).Lines().positions;
    const std::vector<Vec3> lifted = Gizmos::Collect(camera, root).Lines().positions;
    ASSERT_EQ(plain.size(), lifted.size());
    ASSERT_FALSE(plain.empty());
    for (size_t i = 0; i < plain.size(); ++i)
      ASSERT_LT(glm::distance(lifted[i], plain[i] + Vec3(0, 0, -0.2f)), 1e-4f) << i;
  }
}

/// An island of two by two squares whose English side has a presence field: the flow distance
/// of each vertex is its x, and every vertex leads to one red unit. The side is blue.
class FlowGizmos : public GizmoDebuggers {
 protected:
  FlowGizmos() {
    island->navManager = island->sceneObject->AddComponent<NavigationManager>();
    island->navManager->navigationMesh = FlatNavField(2);
    island->english = Make<Faction>(island->transform);
    island->english->color = kBlue;
    const Ref<SceneObject> unit = SceneObject::Create("Unit");
    unit->AddComponent<Agent>()->uniqueDebugColor = kRed;
    brain = unit->AddComponent<Brain>();
    presence = island->english->sceneObject->AddComponent<triflow::TriFlowBehaviour>();
    island->english->presenceObj = presence;
    presence->flowField = std::make_unique<triflow::FlowField>(*island->navMesh());
  }

  /// Fills the field: each vertex's distance from `distanceOf` its x.
  void Fill(float (*distanceOf)(float x)) {
    for (const Vert* vert : island->navMesh()->verts) {
      triflow::Content& content = presence->flowField->flowContents.at(vert->index);
      content.distance = distanceOf(vert->pos.x);
      content.direction = content.inVector = kRight;
      content.data.entity = brain;
    }
  }

  const Ref<Island> island = Make<Island>();
  Ref<Brain> brain;
  Ref<triflow::TriFlowBehaviour> presence;
};

TEST_F(FlowGizmos, ContoursNeedADistanceToSpanAndFactionColoursOverrideTheUnits) {
  // By hand: triangles of distances (0, 0, 1) and (0, 1, 1) span the levels 0 to 3, those of
  // (1, 1, 2) and (1, 2, 2) the levels 3 to min(6, sqrt 40) = 6: four contours each, 32 in all.
  // Direction: a ray at each of 9 vertices and 8 triangle centres; the tree a ray a vertex.
  using Mode = TriFlowDebugger::GizmoMode;
  using Colors = TriFlowDebugger::ColorMode;
  const auto alongX = [](float x) { return x; };
  const auto flat = [](float) { return 1.0f; };
  const struct {
    const char* what;
    float (*distanceOf)(float);
    Mode mode;
    Colors colors;
    int lines;
    Color rgb;
  } cases[] = {
      {"equal distances", flat, Mode::Distance, Colors::AgentColors, 0, kRed},
      {"contours, units", alongX, Mode::Distance, Colors::AgentColors, 32, kRed},
      {"contours, side", alongX, Mode::Distance, Colors::FactionColors, 32, kBlue},
      {"directions, side", alongX, Mode::Direction, Colors::FactionColors, 17, kBlue},
      {"tree, side", alongX, Mode::Tree, Colors::FactionColors, 9, kBlue},
      {"amount", alongX, Mode::Amount, Colors::AgentColors, 0, kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.distanceOf);
    const Ref<TriFlowDebugger> debugger = Make<TriFlowDebugger>();
    debugger->OnSetup(island);
    debugger->gizmoMode = c.mode;
    debugger->colorMode = c.colors;
    const Geometry lines = Gizmos::Collect({}, debugger->sceneObject).Lines();
    EXPECT_EQ(lines.indices.size(), 2u * c.lines);
    for (const Color color : lines.colors) ASSERT_EQ(color.WithAlpha(1), c.rgb);
    Destroy(debugger->sceneObject);
  }
}

TEST_F(GizmoDebuggers, APositionOffTheIslandSnapsToTheNearestCornerAndPointsAtItself) {
  const Ref<Island> island = Make<Island>();
  island->navManager = island->sceneObject->AddComponent<NavigationManager>();
  island->navManager->navigationMesh = FlatNavField(2);
  const Ref<NavPosDebugger> debugger = Make<NavPosDebugger>();
  debugger->OnSetup(island);
  const Vec3 own(10, 0, 10);
  debugger->transform->SetPosition(own);
  // The position is found as the gizmos are drawn.
  const Geometry lines = Gizmos::Collect({}, debugger->sceneObject).Lines();
  ASSERT_TRUE(debugger->navPos.Valid());
  const Vec3 at = debugger->navPos.Pos();
  EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(2, 2)), 1.0f);  // by the corner (2, 2)
  int toItself = 0;
  for (size_t i = 0; i + 1 < lines.indices.size(); i += 2)
    if (lines.positions[lines.indices[i]] == at && lines.positions[lines.indices[i + 1]] == own)
      ++toItself;
  EXPECT_EQ(toItself, 1);
  debugger->transform->SetPosition(Vec3(-10, 0, -10));
  Gizmos::Collect({}, debugger->sceneObject);
  const Vec3 moved = debugger->navPos.Pos();
  EXPECT_LT(glm::distance(Vec2(moved.x, moved.z), Vec2(0, 0)), 1.0f) << "found again as it moved";
}

TEST_F(GizmoDebuggers, TheFormationGridHoldsEveryShapeDirectionAndSize) {
  // For each of 2 shapes and 4 directions, a squad of n has n - 1 joins, n circles of 8, a box
  // of 12 and a ray: the sum over n = 1..24 of 9n + 12 is 2988, eight times over.
  const Ref<FormationDebugger> grid = Make<FormationDebugger>();
  Drawn drawn = Draw(grid->sceneObject);
  EXPECT_EQ(drawn.lines, 8 * 2988);
  EXPECT_EQ(drawn.byAlpha.at(0.2f), 8 * 24 * 13);
}

TEST_F(GizmoDebuggers, TheViewAddsDebugLinesUntilTheirTimeIsOver) {
  DebugLines::Clear();
  DebugLines::Draw(kZero, kUp, kRed, 1);
  DebugLines::Draw(kZero, kRight, kRed);
  EXPECT_EQ(GizmoView::CollectFor({}).Lines().indices.size(), 4u);
  EXPECT_EQ(GizmoView::CollectFor({}).Lines().indices.size(), 2u);  // the one of no duration went
  RunFor(1.1f);
  EXPECT_EQ(GizmoView::CollectFor({}).Lines().indices.size(), 0u);
}

class GLDebugDrawing : public test::DrawingTest {};

TEST_F(GLDebugDrawing, ADrawingRegisteredOnTheHookIsDrawnAfterItsCameraRenders) {
  const Ref<Camera> camera = AddCamera();
  const Ref<GLDebugDrawer> drawer = camera->AddComponent<GLDebugDrawer>();
  drawer->shader = Assets::Get<Shader>("sprite");
  drawer->OnGameAwake();
  EXPECT_EQ(drawer->cam, camera);
  EXPECT_EQ(ScreenAt(0, -0.735f), "000000");  // nothing registered yet

  int raised = 0;
  const auto drawing = GLDebugDrawer::draw.Add([&] {
    ++raised;
    GLDebugDrawer::DrawLine({-1, -0.735f, 0}, {1, -0.735f, 0}, kGreen);
  });
  EXPECT_EQ(ScreenAt(0, -0.735f), "00FF00");
  EXPECT_EQ(raised, 1);  // once a picture
  EXPECT_EQ(ScreenAt(0, 0.5f), "000000");
  GLDebugDrawer::draw.Remove(drawing);
  EXPECT_EQ(ScreenAt(0, -0.735f), "000000");
  // Away from the hook the pen draws nowhere.
  GLDebugDrawer::DrawLine({-1, -0.735f, 0}, {1, -0.735f, 0}, kGreen);
  EXPECT_EQ(ScreenAt(0, -0.735f), "000000");
}

}  // namespace
}  // namespace skerwind
