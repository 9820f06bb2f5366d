#include <gmock/gmock.h>

#include <numbers>
#include <set>

#include "game/campaign/level_state.h"
#include "game/campaigngen/map/campaign_loops.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/campaigngen/map/line_frontier_graphic.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

struct Place {
  float x, y;
  int depth;
};

/// Levels at `places`, linked by `links`, each level's links in clockwise order as the graph
/// generator stores them.
std::vector<Shared<LevelState>> Levels(std::initializer_list<Place> places,
                                       std::initializer_list<std::pair<int, int>> links) {
  std::vector<Shared<LevelState>> levels;
  for (const Place& place : places) {
    auto level = Shared<LevelState>(std::make_shared<LevelState>());
    level->index = static_cast<uint8_t>(levels.size());
    level->posX = place.x;
    level->posY = place.y;
    level->frontierDepth = static_cast<uint8_t>(place.depth);
    levels.push_back(level);
  }
  for (const auto& [a, b] : links) {
    levels[a]->connections.push_back(b);
    levels[b]->connections.push_back(a);
  }
  for (const auto& level : levels) {
    std::ranges::sort(level->connections, {}, [&](int other) {
      const Vec2 d = levels[other]->Pos() - level->Pos();
      return std::atan2(d.x, d.y);
    });
  }
  return levels;
}

std::vector<int> Indexes(const Loop& loop) {
  std::vector<int> indexes;
  for (const auto& level : loop) indexes.push_back(level->index);
  return indexes;
}

/// A strip of four squares, each cut by a diagonal, from the start at the left to the end at the
/// right, one frontier depth for each column of levels, and the end at `endDepth`.
std::vector<Shared<LevelState>> Strip(int endDepth = 4) {
  return Levels({{-40, 0, 0},
                 {-20, 10, 1},
                 {-20, -10, 1},
                 {0, 10, 2},
                 {0, -10, 2},
                 {20, 10, 3},
                 {20, -10, 3},
                 {40, 0, endDepth}},
                {{0, 1},
                 {0, 2},
                 {1, 2},
                 {1, 3},
                 {2, 4},
                 {3, 4},
                 {1, 4},
                 {3, 5},
                 {4, 6},
                 {5, 6},
                 {3, 6},
                 {5, 7},
                 {6, 7}});
}

class MapTest : public test::EngineTest {
 protected:
  std::vector<Loop> LoopsOf(std::vector<Shared<LevelState>> levels, float mapHeight = 70) {
    const Ref<CampaignLoops> loops = Make<CampaignLoops>();
    loops->Build(std::move(levels), mapHeight).Finish();
    return loops->loops;
  }

  Ref<CampaignTriangles> Triangulate(const std::vector<Shared<LevelState>>& levels,
                                     Rect rect = Rect(-50, -20, 100, 40)) {
    const Ref<CampaignTriangles> mesh = Make<CampaignTriangles>();
    mesh->Build(levels, LoopsOf(levels), rect).Finish();
    return mesh;
  }
};

TEST_F(MapTest, ATriangleIsItsOwnFaceAndTheOuterBoundaryWalkedTheOtherWay) {
  const auto loops =
      LoopsOf(Levels({{0, 0, 0}, {10, 10, 1}, {20, 0, 2}}, {{0, 1}, {1, 2}, {0, 2}}));
  ASSERT_EQ(loops.size(), 2u);
  // First the outer boundary, clockwise from the start along the upper side.
  EXPECT_THAT(Indexes(loops[0]), testing::ElementsAre(0, 1, 2));
  EXPECT_THAT(Indexes(loops[1]), testing::UnorderedElementsAre(0, 1, 2));
}

TEST_F(MapTest, ASquaresInnerFaceIsCutAlongADiagonalAndItsBoundaryIsNot) {
  const auto loops = LoopsOf(
      Levels({{0, 0, 0}, {10, 10, 1}, {20, 0, 2}, {10, -10, 1}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
  ASSERT_EQ(loops.size(), 3u);
  EXPECT_THAT(Indexes(loops[0]), testing::ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(loops[1].size(), 3u);
  EXPECT_EQ(loops[2].size(), 3u);
}

TEST_F(MapTest, ADiagonalLongerThanTheMapAllowsIsNeverTaken) {
  const auto levels =
      Levels({{0, 0, 0}, {10, 10, 1}, {20, 0, 2}, {10, -10, 1}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
  // Both diagonals are 20 long: a map 10 high allows 15.
  EXPECT_EQ(LoopsOf(levels, 10).size(), 2u);
}

TEST_F(MapTest, LinksThatNoMapCanHaveAreRefused) {
  const struct {
    const char* what;
    std::function<void(std::vector<Shared<LevelState>>&)> damage;
  } cases[] = {
      {"out of range", [](auto& levels) { levels[1]->connections.push_back(9); }},
      {"to itself",
       [](auto& levels) { levels[1]->connections.insert(levels[1]->connections.begin(), 1); }},
      {"one-way", [](auto& levels) { levels[0]->connections.pop_back(); }},
      {"out of order", [](auto& levels) { std::ranges::reverse(levels[0]->connections); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto levels = Levels({{0, 0, 0}, {10, 10, 1}, {20, 0, 2}}, {{0, 1}, {1, 2}, {0, 2}});
    c.damage(levels);
    EXPECT_THROW(LoopsOf(levels), std::exception);
  }
}

TEST_F(MapTest, TheMeshHasItsZonesAndCoversTheMapWithTrianglesWoundAlike) {
  const auto levels = Strip();
  const Ref<CampaignTriangles> mesh = Triangulate(levels);
  // The outer boundary: 0 1 3 5 7 6 4 2, with the end level at 4.
  const int n = 8, c = 8, m = 4;
  EXPECT_EQ(mesh->innerLoopStart, n);
  EXPECT_EQ(mesh->innerLoopMid, n + m + 1);
  EXPECT_EQ(mesh->innerLoopCount, c + 2);
  EXPECT_EQ(mesh->outerLoopStart, n + c + 2);
  EXPECT_EQ(mesh->outerLoopCount, c + 12);
  EXPECT_EQ(mesh->startIndex, mesh->outerLoopStart);
  EXPECT_EQ(mesh->outerLoopMid, mesh->outerLoopStart + m + 5);
  ASSERT_EQ(std::ssize(mesh->verts), n + 2 * c + 14);
  // The ring carries the depths past both ends: E = (50 + 30, 20 + 80).
  const CampaignTriangles::Vertex& corner = mesh->verts[mesh->outerLoopStart];
  EXPECT_EQ(corner.pos, Vec2(-160, 100));
  EXPECT_EQ(corner.frontierDepth, -4);
  EXPECT_EQ(mesh->verts[mesh->outerLoopMid].pos, Vec2(160, 0));
  EXPECT_EQ(mesh->verts[mesh->outerLoopMid].frontierDepth, 8);
  // The band keeps between the start's and the end's x.
  for (int i = mesh->innerLoopStart; i < mesh->outerLoopStart; ++i) {
    EXPECT_GE(mesh->verts[i].pos.x, -40);
    EXPECT_LE(mesh->verts[i].pos.x, 40);
  }

  float area = 0;
  int wound = 0;
  const auto& v = mesh->verts;
  for (size_t t = 0; t < mesh->tris.size(); t += 3) {
    const Vec2 a = v[mesh->tris[t]].pos, b = v[mesh->tris[t + 1]].pos, p = v[mesh->tris[t + 2]].pos;
    const float twice = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    area += std::abs(twice) / 2;
    wound += twice > 0 ? 1 : -1;
  }
  EXPECT_EQ(std::abs(wound), static_cast<int>(mesh->tris.size() / 3));
  // No overlap and no hole: the triangles fill the ring's rectangle exactly.
  EXPECT_NEAR(area, 320.0f * 200.0f, 1.0f);
}

/// Twice the signed area of each triangle of the mesh, and their count wound each way.
void ExpectWoundAlikeAndFilling(const CampaignTriangles& mesh, float area) {
  float sum = 0;
  int wound = 0;
  const auto& v = mesh.verts;
  for (size_t t = 0; t < mesh.tris.size(); t += 3) {
    const Vec2 a = v[mesh.tris[t]].pos, b = v[mesh.tris[t + 1]].pos, p = v[mesh.tris[t + 2]].pos;
    const float twice = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    sum += std::abs(twice) / 2;
    wound += twice > 0 ? 1 : -1;
  }
  EXPECT_EQ(std::abs(wound), static_cast<int>(mesh.tris.size() / 3));
  EXPECT_NEAR(sum, area, 1.0f);
}

TEST_F(MapTest, ABoundaryThatLeansBackOnItselfFoldsNoStripOfTheBorder) {
  // The upper side climbs from (-20, 5) to a corner at (-21, 25): offset along their normals, the
  // second band vertex would stand 0.8 left of the first, and its strip out to the ring would lie
  // over the one before.
  const auto levels =
      Levels({{-40, 0, 0}, {-20, 5, 1}, {-21, 25, 1}, {0, 25, 2}, {0, -15, 2}, {40, 0, 3}},
             {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {0, 4}, {4, 5}, {1, 4}, {1, 3}, {3, 4}});
  // Its faces as they are, without the notch at (-20, 5) filled: a shallower one, which the loops
  // leave open, leans back just so.
  std::vector<Loop> loops = CampaignLoops::TraceFaces(levels);
  const auto outer = std::ranges::find_if(loops, [](const Loop& loop) { return loop.size() > 3; });
  ASSERT_NE(outer, loops.end());
  std::iter_swap(loops.begin(), outer);
  std::ranges::rotate(loops[0], std::ranges::find(loops[0], levels[0]));
  ASSERT_THAT(Indexes(loops[0]), testing::ElementsAre(0, 1, 2, 3, 5, 4));
  const Ref<CampaignTriangles> mesh = Make<CampaignTriangles>();
  mesh->Build(levels, loops, Rect(-50, -20, 100, 40)).Finish();
  for (int i = mesh->innerLoopStart + 1; i < mesh->innerLoopMid; ++i)
    EXPECT_GT(mesh->verts[i].pos.x, mesh->verts[i - 1].pos.x) << i;
  ExpectWoundAlikeAndFilling(*mesh, 320.0f * 200.0f);
}

// A loop of three levels is one triangle, and with the end at m = 2 each end of the upper band
// leans on its one link only: the start's vertex is offset along rot90(L0 − L1), the end's along
// rot90(L1 − L2), and both are moved onto the start's and the end's x.
TEST_F(MapTest, ATriangleOfLevelsIsOneFaceAndEachBandEndLeansOnItsOneLink) {
  const auto levels = Levels({{0, 0, 0}, {10, 10, 1}, {20, 0, 2}}, {{0, 1}, {1, 2}, {0, 2}});
  const auto loops = LoopsOf(levels);
  ASSERT_EQ(loops.size(), 2u);
  const Ref<CampaignTriangles> mesh = Triangulate(levels);
  const Loop& face = loops[1];
  // The face's one triangle, then 8 of the upper strips, 8 at either end and 4 of the lower strip.
  ASSERT_EQ(mesh->tris.size(), 3u * (1 + 8 + 8 + 4 + 8));
  EXPECT_THAT(std::vector(mesh->tris.begin(), mesh->tris.begin() + 3),
              testing::ElementsAre(face[0]->index, face[2]->index, face[1]->index));
  // Over the ends 2.4 × √½ above along the slant, and 3.6 upwards; over the middle 2.4 + 3.6.
  const float slant = 2.4f * std::numbers::sqrt2_v<float> / 2 + 3.6f;
  const Vec2 band[] = {{0, slant}, {10, 16}, {20, slant}, {20, -6}, {0, -6}};
  ASSERT_EQ(mesh->innerLoopMid - mesh->innerLoopStart, 3);
  ASSERT_EQ(mesh->innerLoopCount, 5);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(fmt::format("band vertex {}", k));
    EXPECT_NEAR(mesh->verts[mesh->innerLoopStart + k].pos.x, band[k].x, 1e-4f);
    EXPECT_NEAR(mesh->verts[mesh->innerLoopStart + k].pos.y, band[k].y, 1e-4f);
  }
  ExpectWoundAlikeAndFilling(*mesh, 320.0f * 200.0f);
}

// A level that hangs into a face on one link is passed twice by the face's walk, there and back.
// The face is still cut into triangles, and never along a diagonal from that level to itself.
TEST_F(MapTest, AFaceThatPassesALevelTwiceIsCutButNeverFromThatLevelToItself) {
  // A square from the start to the end, and a level that hangs from its top corner into it. The
  // level stands inside the rhombus of both the square's diagonals, so the cuts can only run from
  // it: to the start, the bottom corner and the end, a fan of four triangles round it.
  const auto levels = Levels({{0, 0, 0}, {10, 10, 1}, {10, -10, 1}, {10, 4, 1}, {20, 0, 2}},
                             {{0, 1}, {1, 4}, {4, 2}, {2, 0}, {1, 3}});
  const std::vector<Loop> faces = CampaignLoops::TraceFaces(levels);
  ASSERT_EQ(faces.size(), 2u);
  const auto inner = std::ranges::find(faces, 6u, &Loop::size);
  ASSERT_NE(inner, faces.end());
  EXPECT_EQ(std::ranges::count(*inner, levels[1]), 2);
  const auto loops = LoopsOf(levels);
  ASSERT_EQ(loops.size(), 5u);
  EXPECT_THAT(Indexes(loops[0]), testing::ElementsAre(0, 1, 4, 2));
  std::vector<std::set<int>> triangles;
  for (size_t l = 1; l < loops.size(); ++l) {
    const std::vector<int> indexes = Indexes(loops[l]);
    triangles.emplace_back(indexes.begin(), indexes.end());
  }
  EXPECT_THAT(triangles, testing::UnorderedElementsAre(std::set{1, 3, 4}, std::set{0, 1, 3},
                                                       std::set{0, 2, 3}, std::set{2, 3, 4}));
  ExpectWoundAlikeAndFilling(*Triangulate(levels), 320.0f * 200.0f);
}

TEST_F(MapTest, AQuadIsSplitAlongItsShorterDiagonalAndAlongQrOnATie) {
  const Ref<CampaignTriangles> mesh = Make<CampaignTriangles>();
  for (const Vec2& pos : {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10), Vec2(10, 10), Vec2(30, 10)}) {
    mesh->verts.push_back({});
    mesh->verts.back().pos = pos;
  }
  mesh->AddQuad(0, 1, 2, 3);  // A square: a tie.
  EXPECT_THAT(mesh->tris, testing::ElementsAre(0, 2, 1, 2, 3, 1));
  mesh->tris.clear();
  mesh->AddQuad(0, 1, 3, 4);  // p–s is 31.6 long, q–r 10.
  EXPECT_THAT(mesh->tris, testing::ElementsAre(0, 3, 1, 3, 4, 1));
}

class FrontierTest : public MapTest {
 protected:
  Ref<LineFrontier> Lines(const std::vector<Shared<LevelState>>& levels) {
    mesh = Triangulate(levels);
    const Ref<LineFrontier> lines = Make<LineFrontier>();
    lines->BuildLines(mesh, levels.back()->frontierDepth).Finish();
    return lines;
  }

  /// The edges, from the top border down, that the one row of a map whose end is at depth -7
  /// crosses over `triangles`: the row of depth -3.5, whose lines stay in `oneRow`.
  std::vector<std::pair<int, int>> CrossedByOneRow(Ref<CampaignTriangles> triangles) {
    oneRow = Make<LineFrontier>();
    oneRow->BuildLines(triangles, -7).Finish();
    EXPECT_EQ(oneRow->anchorLists.size(), 1u);
    std::vector<std::pair<int, int>> crossed;
    for (const auto& anchor : oneRow->anchorLists.at(0))
      crossed.emplace_back(anchor->index0, anchor->index1);
    return crossed;
  }

  Ref<CampaignTriangles> mesh;
  Ref<LineFrontier> oneRow;
};

TEST_F(FrontierTest, EveryLineRunsFromTheTopBorderToTheBottomThroughNeighbouringEdges) {
  const Ref<LineFrontier> lines = Lines(Strip());
  ASSERT_EQ(lines->sizeX, 12);  // The end's depth 4, and four rows on either side.
  ASSERT_EQ(lines->anchorLists.size(), 12u);
  for (int row = 0; row < lines->sizeX; ++row) {
    SCOPED_TRACE(fmt::format("row {}", row));
    const auto& line = lines->anchorLists[row];
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front()->pos.y, 100);
    EXPECT_EQ(line.back()->pos.y, -100);
    const float depth = static_cast<float>(row) + 0.5f - LineFrontier::padding;
    for (const auto& anchor : line) {
      EXPECT_LT(static_cast<float>(anchor->vert0.frontierDepth), depth);
      EXPECT_GT(static_cast<float>(anchor->vert1.frontierDepth), depth);
    }
    // The pinned ends point straight down, at the height of the line's first and last anchors.
    EXPECT_EQ(lines->At(row, 0).dir, Vec2(0, -1));
    EXPECT_EQ(lines->At(row, 79).dir, Vec2(0, -1));
    EXPECT_EQ(lines->At(row, 0).pos.y, 100);
    EXPECT_EQ(lines->At(row, 79).pos.y, -100);
  }
}

TEST_F(FrontierTest, LinesThroughOneEdgeShareItsAnchorAndItsMeanParameter) {
  // The end lies four depths beyond its neighbours.
  const auto levels = Strip(7);
  const Ref<LineFrontier> lines = Lines(levels);
  // Rows 7 to 10 hold the lines of depths 3.5 to 6.5, which all cross from level 5 to level 7.
  const auto crossesFiveToSeven = [](const LineFrontier::Anchor& a) {
    return a.index0 == 5 && a.index1 == 7;
  };
  std::vector<LineFrontier::Anchor*> found;
  for (int row : {7, 8, 9, 10}) {
    for (const auto& anchor : lines->anchorLists[row]) {
      if (crossesFiveToSeven(*anchor)) found.push_back(anchor.get());
    }
  }
  ASSERT_EQ(found.size(), 4u);
  for (LineFrontier::Anchor* anchor : found) EXPECT_EQ(anchor, found[0]);
  EXPECT_EQ(found[0]->count, 4);
  EXPECT_EQ(found[0]->depthOffset, 5);
}

// Keyed by their ends' positions, edges whose ends stand at one place were one anchor, and the
// walk could go on from any of them; keyed by their vertexes each keeps its own.
TEST_F(FrontierTest, EdgesWhoseEndsStandAtOnePlaceKeepAnchorsOfTheirOwn) {
  const Ref<CampaignTriangles> stacked = Make<CampaignTriangles>();
  // Top 0 and 1, middle 4 and 5, bottom 2 and 3; all at the origin, as band vertexes pushed onto
  // one x and their projections onto the border can be.
  stacked->verts.resize(6);
  for (const int shallow : {0, 2, 4}) stacked->verts[shallow].frontierDepth = -4;
  for (const int deep : {1, 3, 5}) stacked->verts[deep].frontierDepth = -3;
  stacked->tris = {0, 1, 5, 0, 5, 4, 4, 5, 3, 4, 3, 2};
  stacked->startIndex = 0;
  stacked->outerLoopMid = 2;
  EXPECT_THAT(CrossedByOneRow(stacked),
              testing::ElementsAre(std::pair(0, 1), std::pair(0, 5), std::pair(4, 5),
                                   std::pair(4, 3), std::pair(2, 3)));
}

// Where the depths along the top border rise and fall again, a depth crosses it more than once, and
// the walk from its first crossing can turn back up and out through the top. The line is then the
// walk from a later crossing, the first that reaches the bottom.
TEST_F(FrontierTest, ALineWhoseFirstCrossingTurnsBackToTheTopStartsAtALaterOne) {
  // The top border 0 1 2 3 at depths -4 -3 -4 -3, a vertex 4 below it and the bottom border 5 6.
  // From the edge 0–1 the depth -3.5 runs down to 4–1 and back up out through 1–2; from 2–3 it
  // runs down through 5–3 and out through the bottom edge 5–6.
  const struct {
    Vec2 pos;
    int depth;
  } corners[] = {{{0, 10}, -4}, {{10, 10}, -3},  {{20, 10}, -4}, {{30, 10}, -3},
                 {{10, 0}, -4}, {{20, -10}, -4}, {{30, -10}, -3}};
  const Ref<CampaignTriangles> folded = Make<CampaignTriangles>();
  for (const auto& corner : corners) {
    CampaignTriangles::Vertex& vertex = folded->verts.emplace_back();
    vertex.pos = corner.pos;
    vertex.frontierDepth = corner.depth;
  }
  folded->tris = {0, 1, 4, 4, 1, 2, 4, 2, 5, 2, 3, 5, 5, 3, 6};
  folded->startIndex = 0;
  folded->outerLoopMid = 4;  // The top border ends at vertex 3.
  EXPECT_THAT(CrossedByOneRow(folded),
              testing::ElementsAre(std::pair(2, 3), std::pair(5, 3), std::pair(5, 6)));
  EXPECT_EQ(oneRow->At(0, 0).pos.y, 10);
  EXPECT_EQ(oneRow->At(0, 79).pos.y, -10);
}

TEST_F(FrontierTest, AWalkThatGoesRoundABrokenMeshStopsWithAReason) {
  const Ref<CampaignTriangles> broken = Make<CampaignTriangles>();
  broken->verts.resize(3);
  broken->verts[0].frontierDepth = -4;
  broken->verts[1].frontierDepth = 9;
  broken->verts[2].frontierDepth = -4;
  // The same triangle twice, once each way round: each leads the walk into the other.
  broken->tris = {0, 1, 2, 2, 1, 0};
  broken->startIndex = 0;
  broken->outerLoopMid = 2;
  const Ref<LineFrontier> lines = Make<LineFrontier>();
  EXPECT_THROW(lines->BuildLines(broken, 1).Finish(), std::exception);
}

TEST_F(FrontierTest, TheNextLineLerpIsOneUpToTheDepthAndFallsToNoneOneBeyond) {
  const struct {
    float depth, x, lerp;
  } cases[] = {{3, 3, 1}, {2, 3, 1}, {4, 3, 0}, {4, 3.5f, 0.5f}, {5, 3, 0}};
  for (const auto& c : cases) EXPECT_EQ(LineFrontier::GetNextLerp(c.depth, c.x), c.lerp);
}

TEST_F(FrontierTest, TheRibbonBlendsTheTwoRowsAroundItsDepth) {
  const Ref<LineFrontier> lines = Lines(Strip());
  const Ref<LineFrontierGraphic> ribbon = Make<LineFrontierGraphic>();
  VertexList none;
  ribbon->FillMesh(none);
  EXPECT_EQ(none.VertexCount(), 0);  // Without lines there is nothing to draw.

  ribbon->Set(lines, 2.25f);
  ribbon->SetWidth(0);
  VertexList mesh;
  ribbon->FillMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 160);
  EXPECT_EQ(mesh.indices.size(), 79u * 6);
  for (const int c : {10, 40, 70}) {
    const Vec2 expected = lines->At(6, c).pos * 0.75f + lines->At(7, c).pos * 0.25f;
    EXPECT_NEAR(mesh.vertices[2 * c].position.x, expected.x, 1e-3f);
    EXPECT_NEAR(mesh.vertices[2 * c].position.y, expected.y, 1e-3f);
  }
  EXPECT_EQ(mesh.vertices[0].uv2, Vec2(-1, -1));
  // With the default range the texture turns at every column.
  ribbon->spriteRange = 1;
  VertexList turning;
  ribbon->FillMesh(turning);
  EXPECT_EQ(turning.vertices[0].uv0.x, 1);
  EXPECT_EQ(turning.vertices[2].uv0.x, 0);
  EXPECT_EQ(turning.vertices[4].uv0.x, 1);
}

}  // namespace
}  // namespace skerwind
