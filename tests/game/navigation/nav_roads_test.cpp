#include "game/navigation/mesh/nav_roads.h"

#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using NavRoadsTest = ::test::EngineTest;

TEST_F(NavRoadsTest, ThreadsNodesAlongAWalkwayOneTriangleWide) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 4, 1, 1);  // Every corner lies on the border.
  ASSERT_TRUE(Build(*mesh, soup, {}));

  const auto roads = Make<NavRoads>();
  const auto dab = SceneObject::Create("Dab", roads->transform);
  dab->transform->SetLocalPosition({5, 5, 5});
  const auto filter = dab->AddComponent<MeshFilter>();
  filter->mesh = CreateAsset<Mesh>();
  filter->mesh->SetVertices(std::vector<Vec3>{{0, 0, 0}, {0, 0, 0.05f}, {0.05f, 0, 0}});
  filter->mesh->SetTriangles(std::vector<int>{0, 1, 2});

  auto laying = roads->OnIslandFirstEnter(*mesh, {});
  laying.Finish();
  const auto& nodes = roads->Nodes();
  ASSERT_FALSE(nodes.empty());
  // Consecutive nodes lie about one spacing apart, and all stay on the mesh.
  for (const auto& node : nodes) {
    EXPECT_TRUE(node->navPos.Valid());
    for (const NavRoads::Node* n : node->nodes) EXPECT_LT(Distance(n->Pos(), node->Pos()), 0.2f);
  }
  // Adjacent triangles share their edge's node: the graph is one chain with two ends.
  const auto ends =
      std::ranges::count_if(nodes, [](const auto& n) { return n->nodes.size() == 1; });
  EXPECT_EQ(ends, 2);
  // One stamp a node, and the part itself moved to the origin.
  EXPECT_EQ(filter->mesh->VertexCount(), static_cast<int>(nodes.size()) * 3);
  EXPECT_EQ(dab->transform->LocalPosition(), Vec3(0));
}

TEST_F(NavRoadsTest, AWideFieldHasNoRoads) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 2, 2, 1);
  // Only the middle vertex is inner, and every triangle touches it.
  ASSERT_TRUE(Build(*mesh, soup, {}));
  const auto roads = Make<NavRoads>();
  auto laying = roads->OnIslandFirstEnter(*mesh, {});
  laying.Finish();
  EXPECT_TRUE(roads->Nodes().empty());
}

}  // namespace
}  // namespace skerwind::test
