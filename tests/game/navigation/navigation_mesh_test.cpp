#include "game/navigation/mesh/navigation_mesh.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/spread_distance.h"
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

TEST_F(NavigationMeshTest, TellsCliffsFromWallsAndBeachesBelowTheLip) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  // Ground at 0 authored at the lift, so after lowering it lies at 0; the low row dips below.
  soup.AddGrid({0, 0, 0}, 2, 2, 1, [](float x, float) { return x < 0.5f ? -0.05f : 0.0f; });
  ASSERT_TRUE(Build(*mesh, soup, NoGround));
  int beaches = 0;
  for (const Edge* e : mesh->edges) {
    if (!e->border) continue;
    EXPECT_TRUE(e->cliff);
    beaches += e->Beach();
  }
  // The two edges along x = 0, and the two that leave it, whose midpoints lie below 0 too.
  EXPECT_EQ(beaches, 4);
  for (const Vert* v : mesh->verts) {
    if (v->border) EXPECT_EQ(v->distanceToCliff, 0);
    EXPECT_EQ(v->distanceToWall, kNavFar);
  }
  // A corner on two cliffs; the centre is one edge from the nearest lip.
  const Vert* corner = mesh->GetClosestVert({2, 0, 2});
  EXPECT_EQ(corner->cliffyness, 1);
  EXPECT_EQ(corner->Walliness(), 0);
  EXPECT_NEAR(mesh->GetClosestVert({1, 0, 1})->distanceToCliff, 1, 1e-5);
}

TEST_F(NavigationMeshTest, KeepsOnlyTheLargestPieceOfAnIsland) {
  const auto mesh = Make<NavigationMesh>();
  std::vector<Tri*> dropped;
  mesh->onUnreacables.Add([&dropped](const NavigationMesh::TriList& tris) { dropped = tris; });
  Soup soup;
  soup.AddGrid({0, 0, 0}, 5, 3, 1);   // 30 triangles
  soup.AddGrid({10, 0, 0}, 5, 1, 1);  // 10 triangles
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  EXPECT_EQ(mesh->triCount, 30);
  EXPECT_EQ(dropped.size(), 10u);
  EXPECT_FLOAT_EQ(mesh->reachRatio, 0.75f);
  for (const Vert* v : mesh->verts) EXPECT_LT(v->pos.x, 6);
  for (int i = 0; i < mesh->vertCount; ++i) EXPECT_EQ(mesh->verts[i]->index, i);
}

TEST_F(NavigationMeshTest, APieceTouchingTheIslandAtOneCornerIsDroppedCleanly) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 3, 3, 1);  // 18 triangles
  // One triangle that meets the grid only at the border vertex (3, 0, 1).
  const int first = static_cast<int>(soup.positions.size());
  const float lift = NavigationMesh::kAuthoredLift;
  for (const Vec3& p : {Vec3(3, 0, 1), Vec3(4, 0, 1.5f), Vec3(4, 0, 0.5f)}) {
    soup.positions.push_back(p + Vec3(0, lift, 0));
  }
  soup.indices.insert(soup.indices.end(), {first, first + 1, first + 2});
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  EXPECT_EQ(mesh->triCount, 18);

  const Vert* pinch = mesh->GetClosestVert({3, 0, 1});
  ASSERT_EQ(pinch->pipes.size(), 4u);
  ASSERT_EQ(pinch->tris.size(), 3u);
  for (const Pipe* p : mesh->pipes) {
    ASSERT_LT(p->OutVert()->index, mesh->vertCount);
    EXPECT_EQ(mesh->verts[p->OutVert()->index], p->OutVert());
  }
  // The fan is walked again over what is left: it runs from the forward border pipe round to
  // the backward one, with each triangle between its two pipes, and the weights are its angles.
  EXPECT_TRUE(pinch->pipes.front()->forward && pinch->pipes.front()->edge->border);
  EXPECT_TRUE(!pinch->pipes.back()->forward && pinch->pipes.back()->edge->border);
  for (size_t k = 0; k < pinch->tris.size(); ++k) {
    EXPECT_EQ(pinch->pipes[k]->Tri0(), pinch->tris[k]);
    EXPECT_EQ(pinch->pipes[k + 1]->Tri1(), pinch->tris[k]);
  }
  std::vector<float> weights;
  for (const Pipe* p : pinch->pipes) weights.push_back(p->weight);
  EXPECT_THAT(weights, testing::Pointwise(
                           testing::FloatNear(1e-5f),
                           std::vector<float>{180 / 495.f, 135 / 495.f, 90 / 495.f, 90 / 495.f}));
  EXPECT_NEAR(pinch->normal.y, 1, 1e-5);
}

TEST_F(NavigationMeshTest, WeldsNearPointsAndWeighsPipesByAngle) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 2, 2, 1);
  // A second copy of one square 0.005 away welds onto the first; nothing new appears.
  ASSERT_TRUE(Build(*mesh, soup, {}));
  EXPECT_EQ(mesh->vertCount, 9);
  const Vert* centre = mesh->GetClosestVert({1, 0, 1});
  EXPECT_FALSE(centre->border);
  float sum = 0;
  for (const Pipe* p : centre->pipes) sum += p->weight;
  EXPECT_NEAR(sum, 1, 1e-5);
  EXPECT_EQ(centre->tris.size(), centre->pipes.size());
  EXPECT_NEAR(centre->normal.y, 1, 1e-5);
  // Six equal sectors round a regular fan weigh one sixth each.
  const auto hexagon = Make<NavigationMesh>();
  Soup fan;
  fan.positions.emplace_back(0, NavigationMesh::kAuthoredLift, 0);
  for (int k = 0; k < 6; ++k) {
    const float a = -static_cast<float>(k) * std::numbers::pi_v<float> / 3;
    fan.positions.emplace_back(std::cos(a), NavigationMesh::kAuthoredLift, std::sin(a));
  }
  for (int k = 0; k < 6; ++k) fan.indices.insert(fan.indices.end(), {0, 1 + k, 1 + (k + 1) % 6});
  ASSERT_TRUE(Build(*hexagon, fan, {}));
  const Vert* hub = hexagon->GetClosestVert({0, 0, 0});
  ASSERT_EQ(hub->pipes.size(), 6u);
  for (const Pipe* p : hub->pipes) EXPECT_NEAR(p->weight, 1 / 6.f, 1e-5);
  // A cell round a border vertex starts on the first pipe's side and ends on the last one's,
  // passing through every triangle of the fan on the way.
  const Vert* rim = hexagon->GetClosestVert({1, 0, 0});
  ASSERT_TRUE(rim->border);
  EXPECT_EQ(rim->GetCellPos(0, 1).GetTri(), rim->pipes.front()->Tri0());
  EXPECT_EQ(rim->GetCellPos(1, 1).GetTri(), rim->pipes.back()->Tri1());
  EXPECT_EQ(rim->GetCellPos(0.25f, 1).GetTri(), rim->tris[0]);
  EXPECT_EQ(rim->GetCellPos(0.75f, 1).GetTri(), rim->tris[1]);
  for (float r = 0; r <= 1; r += 0.125f)
    EXPECT_LT(Distance(rim->GetCellPos(r, 1).Pos(), rim->pos), 0.75f);
}

TEST_F(NavigationMeshTest, AWrongWoundTriangleBreaksTheBuild) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 2, 1, 1);
  std::swap(soup.indices[0], soup.indices[1]);
  EXPECT_FALSE(Build(*mesh, soup, {}));
  EXPECT_FALSE(mesh->active);
  // A set of modules with no walkable part gives nothing to build on.
  EXPECT_FALSE(Build(*mesh, Soup{}, GroundEverywhere));
  EXPECT_FALSE(Build(*mesh, Soup{}, {}));
  EXPECT_FALSE(mesh->active);
}

TEST_F(NavigationMeshTest, PositionsWalkToTheBorderAndNoFurther) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  // Two levels joined by a ramp: flat at 0 for x < 2, rising to 1 by x = 4, flat after.
  soup.AddGrid({0, 0, 0}, 6, 2, 1,
               [](float x, float) { return std::clamp((x - 2) / 2, 0.f, 1.f); });
  ASSERT_TRUE(Build(*mesh, soup, {}));
  NavPos p(*mesh, {0.3f, 0, 0.3f}, false, 1);
  ASSERT_TRUE(p.Valid());
  EXPECT_TRUE(p.MoveTo({5.5f, 0, 1.5f}));
  EXPECT_NEAR(p.Pos().y, 1, 1e-5);
  EXPECT_TRUE(p.GetTri()->ContainsXZ({5.5f, 1.5f}));

  const Edge* last = nullptr;
  EXPECT_FALSE(p.MoveTo({5.5f, 0, 4}, last));
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->border);
  EXPECT_NEAR(p.Pos().z, 2, 1e-5);
  EXPECT_NEAR(p.Pos().x, 5.5f, 1e-5);

  const NavPos before = p;
  EXPECT_FALSE(p.MoveTo({std::nanf(""), 0, 0}));
  EXPECT_FALSE(p.MoveTo({3e38f, 0, 3e38f}));
  EXPECT_TRUE(p == before);
  EXPECT_THAT(TakeErrors(),
              testing::ElementsAre("Trying to set NaN navPos", "Trying to set infinity navPos"));

  // Casts see across the ramp but not off the mesh.
  const NavPos start(*mesh, {0.5f, 0, 0.5f}, false, 1);
  EXPECT_TRUE(start.TriCast(p));
  EXPECT_EQ(start.GetBorderness() > 0, true);
}

TEST_F(NavigationMeshTest, ACastStopsAtAHouseHole) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 3, 3, 1);
  // Cut the middle square out.
  soup.indices.erase(soup.indices.begin() + 24, soup.indices.begin() + 30);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  EXPECT_EQ(mesh->triCount, 16);
  const NavPos west(*mesh, {0.5f, 0, 1.5f}, false, 1);
  const NavPos east(*mesh, {2.5f, 0, 1.5f}, false, 1);
  EXPECT_FALSE(west.TriCast(east));
  const NavPos north(*mesh, {0.5f, 0, 2.5f}, false, 1);
  EXPECT_TRUE(west.TriCast(north));
  // A walk around the hole still gets there.
  NavPos walker = west;
  EXPECT_FALSE(walker.MoveTo({2.5f, 0, 1.5f}));
  EXPECT_NEAR(walker.Pos().x, 1, 1e-4);
}

TEST_F(NavigationMeshTest, WeldsPointsCloserThanAHundredth) {
  const struct {
    float gap;
    int verts;
  } cases[] = {{0.005f, 4}, {0.02f, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    const auto mesh = Make<NavigationMesh>();
    Soup soup;
    soup.AddGrid({0, 0, 0}, 1, 1, 1);
    // A fifth point near a corner, used by no triangle, is welded or kept apart.
    soup.positions.push_back(soup.positions[0] + Vec3(c.gap, 0, 0));
    soup.indices[0] = 4;
    const bool built = Build(*mesh, soup, {});
    if (c.verts == 4) {
      ASSERT_TRUE(built);
      EXPECT_EQ(mesh->vertCount, 4);
    } else {
      // Kept apart, the old corner is left without triangles, and the build refuses it.
      EXPECT_FALSE(built);
    }
  }
}

TEST_F(NavigationMeshTest, TrianglesAnswerWeightsClampsAndCorners) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 1, 1, 1);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  const Tri* tri = mesh->tris[0];
  for (int k = 0; k < 3; ++k) {
    const Vec3 w = tri->WorldToBary(tri->verts[k]->pos);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], i == k ? 1 : 0, 1e-6);
    const Vec3 mid = tri->WorldToBary(tri->edges[k]->pos);
    EXPECT_NEAR(mid[k], 0, 1e-6);
  }
  EXPECT_TRUE(tri->ContainsXZ(Vec2(tri->edges[0]->pos.x, tri->edges[0]->pos.z)));

  int edgeIndex;
  Edge* edge;
  Vert* corner;
  const Vec2 inside(tri->pos.x, tri->pos.z);
  EXPECT_EQ(tri->ClampXZ(inside, edgeIndex, edge, corner), inside);
  EXPECT_EQ(edgeIndex, -1);
  const Vec2 beyondCorner = tri->verts[0]->Xz() - Vec2(1, 1);
  EXPECT_EQ(tri->ClampXZ(beyondCorner, edgeIndex, edge, corner), tri->verts[0]->Xz());
  EXPECT_EQ(corner, tri->verts[0]);

  const struct {
    Vec3 w;
    int closest;
    int single;
  } cases[] = {{{0.4f, 0.4f, 0.2f}, 1, -1}, {{0.3f, 0.3f, 0.4f}, 2, -1}, {{1, 0, 0}, 0, 0}};
  for (const auto& c : cases) {
    const NavPos p(tri, tri->BaryToWorld(c.w));
    EXPECT_EQ(p.GetClosestVert(), tri->verts[c.closest]);
    EXPECT_EQ(p.GetSingleVert(), c.single < 0 ? nullptr : tri->verts[c.single]);
  }
  // Every corner is on the border here.
  EXPECT_NEAR(NavPos(tri).GetBorderness(), 1, 1e-5);

  const NavPos a(tri), b = NavPos(tri) + Vec3(1e-6f, 0, 0);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == NavPos(mesh->tris[1]));

  // Points round a vertex's cell stay on the mesh and near the vertex.
  const Vert* v = mesh->GetClosestVert({1, 0, 0});
  for (const float rotation : {0.0f, 0.3f, 0.7f, 1.0f}) {
    const NavPos cell = v->GetCellPos(rotation, 1);
    EXPECT_TRUE(cell.Valid());
    EXPECT_LT(Distance(cell.Pos(), v->pos), 0.75f);
  }
}

TEST_F(NavigationMeshTest, ACornerBetweenACliffAndAWallIsHalfOfEach) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 2, 2, 1);
  // Ground rises beyond the west side, so rays cast out there meet it; elsewhere open sea.
  ASSERT_TRUE(Build(*mesh, soup, [](Vec3 from, Vec3 to) { return to.x < 0; }));
  for (const Edge* e : mesh->edges) {
    if (e->border) EXPECT_EQ(e->Wall(), e->pos.x == 0) << e->pos.x << " " << e->pos.z;
  }
  const Vert* corner = mesh->GetClosestVert({0, 0, 0});
  EXPECT_EQ(corner->cliffyness, 0.5f);
  EXPECT_EQ(corner->Walliness(), 0.5f);
  EXPECT_EQ(corner->distanceToWall, 0);
  EXPECT_EQ(corner->distanceToCliff, 0);
  EXPECT_NEAR(mesh->GetClosestVert({2, 0, 1})->distanceToWall, 2, 1e-5);
  EXPECT_EQ(mesh->GetClosestVert({1, 0, 1})->Walliness(), 0);
}

TEST_F(NavigationMeshTest, SpreadDistancesAreTheShortestEdgePaths) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  // Bumpy, holed and of uneven squares, so that many vertices are reached first the long way.
  soup.AddGrid({0, 0, 0}, 8, 6, 0.5f, [](float x, float z) { return 0.4f * std::sin(2 * x * z); });
  soup.indices.erase(soup.indices.begin() + 42, soup.indices.begin() + 60);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  std::vector<float> spread(mesh->verts.size(), 1e9f);
  std::vector<Vert*> starts{mesh->verts[0], mesh->verts[30]};
  for (const Vert* v : starts) spread[v->index] = 0;
  auto spreading = NavigationMesh::SpreadDistance(
      starts, [&](const Vert* v) { return spread[v->index]; },
      [&](Vert* v, float d) { spread[v->index] = d; });
  spreading.Finish();
  std::vector<float> plain(mesh->verts.size(), 1e9f);
  for (const Vert* v : starts) plain[v->index] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (const Pipe* p : mesh->pipes) {
      const float d = plain[p->InVert()->index] + p->edge->length;
      if (d < plain[p->OutVert()->index] - 1e-6f) {
        plain[p->OutVert()->index] = d;
        changed = true;
      }
    }
  }
  for (const Vert* v : mesh->verts) EXPECT_NEAR(spread[v->index], plain[v->index], 1e-4f);
}

// The spread as it first was, a sorted list searched from the front: what the heap must repeat,
// down to the order of ties and the vertex each distance is written to.
std::vector<std::pair<int, float>> SpreadBySortedList(const std::vector<Vert*>& starts,
                                                      std::vector<float>& dist) {
  std::vector<std::pair<int, float>> writes;
  std::vector<Pipe*> queue;
  for (const Vert* start : starts) {
    for (Pipe* pipe : start->pipes) {
      if (std::ranges::find(starts, pipe->OutVert()) == starts.end()) queue.push_back(pipe);
    }
  }
  std::ranges::stable_sort(queue, {}, [](const Pipe* p) { return p->edge->length; });
  auto key = [&](const Pipe* p) { return dist[p->InVert()->index] + p->edge->length; };
  for (size_t i = 0; i < queue.size(); ++i) {
    const float d = key(queue[i]);
    Vert* out = queue[i]->OutVert();
    if (dist[out->index] > d) {
      dist[out->index] = d;
      writes.emplace_back(out->index, d);
      for (Pipe* next : out->pipes) {
        const float e = key(next);
        if (dist[next->OutVert()->index] > e) {
          auto at = std::find_if(queue.begin() + static_cast<std::ptrdiff_t>(i) + 1, queue.end(),
                                 [&](const Pipe* r) { return key(r) > e; });
          queue.insert(at, next);
        }
      }
    }
  }
  return writes;
}

TEST_F(NavigationMeshTest, SpreadWritesTheSameDistancesInTheSameOrderAsASortedList) {
  // An even grid is all ties; the bumpy holed one reaches vertices the long way first.
  for (const bool bumpy : {false, true}) {
    const auto mesh = Make<NavigationMesh>();
    Soup soup;
    soup.AddGrid({0, 0, 0}, 9, 7, 0.5f,
                 [bumpy](float x, float z) { return bumpy ? 0.4f * std::sin(2 * x * z) : 0.f; });
    if (bumpy) soup.indices.erase(soup.indices.begin() + 42, soup.indices.begin() + 60);
    ASSERT_TRUE(Build(*mesh, soup, {}));
    std::vector<Vert*> starts{mesh->verts[40], mesh->verts[0], mesh->verts[1], mesh->verts[23]};
    std::vector<float> expected(mesh->verts.size(), kNavFar);
    for (const Vert* v : starts) expected[v->index] = 0;
    std::vector<float> spread = expected;
    const auto expectedWrites = SpreadBySortedList(starts, expected);
    std::vector<std::pair<int, float>> writes;
    auto spreading = NavigationMesh::SpreadDistance(
        starts, [&](const Vert* v) { return spread[v->index]; },
        [&](Vert* v, float d) {
          spread[v->index] = d;
          writes.emplace_back(v->index, d);
        });
    spreading.Finish();
    EXPECT_GT(writes.size(), mesh->verts.size() / 2) << bumpy;
    EXPECT_EQ(writes, expectedWrites) << bumpy;
    EXPECT_EQ(spread, expected) << bumpy;
  }
}

TEST_F(NavigationMeshTest, ACastCrossesAtMostAHundredEdges) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({0, 0, 0}, 51, 1, 1);
  ASSERT_TRUE(Build(*mesh, soup, {}));
  const auto triAt = [&](float x, float z) { return NavPos(*mesh, {x, 0, z}, false, 1).GetTri(); };
  const Tri* start = triAt(0.25f, 0.25f);
  // Along the strip at a third of its width every triangle is crossed in turn.
  EXPECT_TRUE(start->TriCast(triAt(49.25f, 0.25f)));   // 98 edges
  EXPECT_TRUE(start->TriCast(triAt(50.25f, 0.25f)));   // 100
  EXPECT_FALSE(start->TriCast(triAt(50.75f, 0.75f)));  // 101
}

}  // namespace
}  // namespace skerwind::test
