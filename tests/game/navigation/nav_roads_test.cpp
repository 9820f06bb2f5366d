#include "game/navigation/mesh/nav_roads.h"

#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using NavRoadsTest = ::test::EngineTest;

/// How much of a dab's earth covers a point `at` from its middle, read from its vertex colours.
float DabCover(const Mesh& dab, Vec2 at) {
  const std::vector<Vec3>& p = dab.Vertices();
  const std::vector<int>& tris = dab.Triangles();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 a(p[tris[i]].x, p[tris[i]].z), b(p[tris[i + 1]].x, p[tris[i + 1]].z),
        c(p[tris[i + 2]].x, p[tris[i + 2]].z);
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    const float u = ((b.x - at.x) * (c.y - at.y) - (c.x - at.x) * (b.y - at.y)) / area;
    const float v = ((c.x - at.x) * (a.y - at.y) - (a.x - at.x) * (c.y - at.y)) / area;
    const float w = 1 - u - v;
    if (u < -1e-4f || v < -1e-4f || w < -1e-4f) continue;
    const auto alpha = [&](int k) { return dab.Colors()[tris[i + k]].a / 255.0f; };
    return u * alpha(0) + v * alpha(1) + w * alpha(2);
  }
  return 0;
}

// A road stamps a dab every tenth of a unit: the earth must lie as thick between two dabs as on
// one, or a long track reads as bands across it.
TEST_F(NavRoadsTest, ATrackOfDabsWearsTheGroundEvenlyAlongIt) {
  const Ref<Mesh> dab = Assets::Get<Mesh>("Roads/Dab");
  constexpr float kSpacing = 0.1f;
  float least = 1, most = 0;
  for (float along = 0; along <= kSpacing; along += kSpacing / 10) {
    float bare = 1;
    for (int k = -3; k <= 3; ++k) bare *= 1 - DabCover(*dab, Vec2(along - k * kSpacing, 0));
    least = std::min(least, 1 - bare);
    most = std::max(most, 1 - bare);
  }
  EXPECT_GT(least, 0.15f);
  EXPECT_LT(most / least, 1.12f);
}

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
  const Color32 earth(168, 141, 100, 120);
  filter->mesh->SetColors(std::vector<Color32>(3, earth));
  filter->mesh->SetUvs(0, std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}});
  filter->mesh->SetNormals(std::vector<Vec3>(3, Vec3(0, 1, 0)));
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
  // Each copy keeps the dab's paint and UVs, and sits on its node, twice the size at an end.
  const Mesh& merged = *filter->mesh;
  ASSERT_EQ(merged.Colors().size(), merged.Vertices().size());
  ASSERT_EQ(merged.Uvs(0).size(), merged.Vertices().size());
  ASSERT_EQ(merged.Normals().size(), merged.Vertices().size());
  EXPECT_EQ(merged.Colors()[4], earth);
  EXPECT_EQ(merged.Uvs(0)[4], Vec2(0, 1));
  for (size_t n = 0; n < nodes.size(); ++n) {
    const float size = nodes[n]->nodes.size() == 1 ? 0.1f : 0.05f;
    const Vec3 at = nodes[n]->Pos() + Vec3(5);
    EXPECT_LT(Distance(merged.Vertices()[n * 3], at), 1e-4f);
    EXPECT_NEAR(Distance(merged.Vertices()[n * 3 + 1], at), size, 1e-4f);
  }
}

TEST_F(NavRoadsTest, RoadsStopAtTheEdgeOfASpotAndNeverRunBetweenTwo) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 4, 1, 1);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  const auto spotter = Make<NavSpotter>();
  const auto spotAt = [&](float x) {
    const auto spot = Make<NavSpot>();
    spot->meshBounds = Bounds(Vec3(x, 0, 0.5f), Vec3(1.2f, 1, 1.2f));
    spotter->navSpots.push_back(spot.Get());
    return spot;
  };
  // A spot over each end of the walkway: the road between them is cut at both areas' edges.
  spotAt(0);
  spotAt(4);
  const auto roads = Make<NavRoads>();
  auto laying = roads->OnIslandFirstEnter(*mesh, spotter);
  laying.Finish();
  ASSERT_FALSE(roads->Nodes().empty());
  for (const auto& node : roads->Nodes()) {
    EXPECT_GE(node->Pos().x, 0.6f - 1e-4f);
    EXPECT_LE(node->Pos().x, 3.4f + 1e-4f);
  }
  // With one spot covering the whole walkway every segment has both ends in areas.
  spotter->navSpots.clear();
  const auto all = Make<NavSpot>();
  all->meshBounds = Bounds(Vec3(2, 0, 0.5f), Vec3(6, 1, 2));
  spotter->navSpots.push_back(all.Get());
  auto again = roads->OnIslandFirstEnter(*mesh, spotter);
  again.Finish();
  EXPECT_TRUE(roads->Nodes().empty());
  spotter->navSpots.clear();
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
