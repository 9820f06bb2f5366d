#include "game/navigation/mesh/navigation_mesh.h"

#include <gmock/gmock.h>

#include "game/navigation/mesh/nav_pos.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using ::test::EngineTest;
using NavigationMeshTest = EngineTest;

TEST_F(NavigationMeshTest, BuildsASquareOfTwoTriangles) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 1, 1, 1);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  EXPECT_EQ(mesh->vertCount, 4);
  EXPECT_EQ(mesh->edgeCount, 5);
  EXPECT_EQ(mesh->pipes.size(), 10u);
  EXPECT_EQ(std::ranges::count_if(mesh->edges, [](const Edge* e) { return e->border; }), 4);
  for (const Vert* v : mesh->verts) EXPECT_NEAR(v->pos.y, 0, 1e-6);
  for (const Tri* t : mesh->tris) {
    EXPECT_EQ(t->Up(), Vec3(0, 1, 0));
    EXPECT_EQ(t->coefficient, Vec2(0));
  }
  // A ship's deck: walls only.
  for (const Vert* v : mesh->verts) {
    EXPECT_EQ(v->distanceToWall, 0);
    EXPECT_EQ(v->distanceToCliff, kNavFar);
  }
  EXPECT_TRUE(mesh->active);
}

}  // namespace
}  // namespace skerwind::test
