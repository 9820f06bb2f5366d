#include "game/devtools/gizmo_debuggers.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/gfx/gizmo_view.h"
#include "engine/gfx/gizmos.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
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

}  // namespace
}  // namespace skerwind
