/*
 * Checks how navigation spots are laid over a small mesh, linked, turned to face a way, picked
 * with the pointer, highlighted and given back. Most tests take one path: a Soup grid goes through
 * Build into a NavigationMesh, OnIslandFirstEnter begins laying spots on it, and Finish carries
 * that to its end before navSpots or GetNavSpot is read. The islands are centred on the origin
 * with spots one unit apart, so the expected counts and positions can be worked out by hand. The
 * highlight painting test also reads a global shader keyword, so the order of its calls matters.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/gfx/camera.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shader_globals.h"
#include "engine/physics/collider.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using SpotsTest = ::test::EngineTest;

// Indices count eighths of a turn from +z towards +x: (1, 0, 1) is one eighth and gives 1, (1, 0,
// 0) is two and gives 2, and (-1, 0, 0) is six.
TEST_F(SpotsTest, NeighbourIndicesGoRoundFromForward) {
  const struct {
    Vec3 diff;
    int index;
  } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 2}, {{0, 0, -1}, 4}, {{-1, 0, 0}, 6}, {{1, 0, 1}, 1}};
  for (const auto& c : cases) EXPECT_EQ(NavSpot::GetNeighbourIndex(c.diff), c.index);
}

TEST_F(SpotsTest, SpotsSitOnTheGridAndLinkAcrossTheMesh) {
  const struct {
    float x;
    bool spot;
  } grid[] = {{-3, true}, {-2.97f, true}, {-2.96f, false}};
  // A size of 6 puts the border at x = -3. A point 0.03 off it still counts as on the grid and one
  // 0.04 off does not, so the tolerance lies between the two.
  for (const auto& c : grid) EXPECT_EQ(NavSpotter::OnGrid({c.x, 0, 0}, {6, 1, 6}), c.spot);

  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  // Two half-unit steps a cell on a 4 x 2 island, centred on the origin.
  soup.AddGrid({-2, 0, -1}, 8, 4, 0.5f);
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const auto spotter = Make<NavSpotter>();
  auto laying = spotter->OnIslandFirstEnter(*mesh, {.size = {4, 1, 2}});
  laying.Finish();
  ASSERT_EQ(spotter->navSpots.size(), 15u);  // 5 x 3 corner columns

  const NavSpot* centre = spotter->GetNavSpot({0, 0, 0}, false);
  ASSERT_NE(centre, nullptr);
  // The centre is a full unit inside the nearest border, z = -1 and z = 1, so all the places
  // around it hold a spot.
  for (const NavSpot* n : centre->neighbours) EXPECT_NE(n, nullptr);
  EXPECT_NEAR(centre->GetDistanceFrom(centre->navPos), 0, 1e-6);
  const NavSpot* corner = spotter->GetNavSpot({-2, 0, -1}, false);
  // Along edges: no shorter than the straight line, no longer than round the border.
  EXPECT_GT(corner->GetDistanceFrom(centre->navPos), std::sqrt(5.0f));
  // The corner is 2 by 1 away from the centre, so the straight line is about 2.24 and the way
  // round the border 3. The factor leaves some slack, up to 3.6.
  EXPECT_LT(corner->GetDistanceFrom(centre->navPos), 3 * 1.2f);
  EXPECT_TRUE(NavSpot::DiagonalSpotCast(spotter->GetNavSpot({1, 0, 1}, false),
                                        spotter->GetNavSpot({-1, 0, -1}, false)));
  // These two lie 4 apart in x but 2 in z, so no diagonal joins them; the pair above is 2 apart in
  // both.
  EXPECT_FALSE(NavSpot::DiagonalSpotCast(spotter->GetNavSpot({2, 0, 1}, false), corner));
  // The outline: a disc of 32 triangles within the spot's box, its v falling to 0 at the centre.
  ASSERT_TRUE(centre->mesh);
  // Triangles() holds three indices for each triangle: 32 x 3 = 96.
  EXPECT_EQ(centre->mesh->Triangles().size(), 96u);
  for (const Vec3& v : centre->mesh->Vertices()) {
    EXPECT_LE(std::abs(v.x), NavSpot::kBoundsSize / 2 + 1e-5f);
    EXPECT_LE(std::abs(v.z), NavSpot::kBoundsSize / 2 + 1e-5f);
  }
  // The centre vertex is the last in the list, which is why back() reads its v.
  EXPECT_EQ(centre->mesh->Uvs(0).back().y, 0);
  EXPECT_EQ(centre->EndPointBounds(), centre->meshBounds);
  EXPECT_NE(centre->meshBounds.Size(), Vec3(NavSpot::kBoundsSize));
}

// The look direction is an outward pull plus the level part of the voxel normal, then normalized.
// At (1, 0, 1) that is 0.25 - 0.2 = 0.05 in x and 0.25 in z. A normal made unit first would give
// about -0.32 in x and turn the sum to the other side. In the middle there is no pull, so the
// normal alone decides; at (2, 0, 0) the pull outweighs it.
TEST_F(SpotsTest, SpotsFaceOutwardLeaningOnTheVoxelNormalAsItIs) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({-2, 0, -1}, 4, 2, 1);
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const auto spotter = Make<NavSpotter>();
  // A short normal, as in a hollow: it counts by its length, not as a unit vector.
  auto laying = spotter->OnIslandFirstEnter(
      *mesh, {.size = {4, 1, 2}, .voxelNormal = [](Vec3) { return Vec3(-0.2f, 0.6f, 0); }});
  laying.Finish();
  const struct {
    Vec3 at;
    Vec3 look;
  } cases[] = {
      {{0, 0, 0}, {-1, 0, 0}},
      {{1, 0, 1}, Normalized(Vec3(0.25f - 0.2f, 0, 0.25f))},
      {{2, 0, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    const NavSpot* spot = spotter->GetNavSpot(c.at, true);
    EXPECT_LT(Distance(spot->lookDir, c.look), 1e-5f) << c.at.x << " " << c.at.z;
  }
  // Flat ground in the middle and a level normal: no way to face, so forward.
  const auto level = Make<NavSpotter>();
  // No voxelNormal is passed here, and the default adds no lean of its own.
  auto again = level->OnIslandFirstEnter(*mesh, {.size = {4, 1, 2}});
  again.Finish();
  EXPECT_EQ(level->GetNavSpot({0, 0, 0}, true)->lookDir, Vec3(0, 0, 1));
}

TEST_F(SpotsTest, ThePointerPicksTheSpotItsRayLandsNearest) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({-1, 0, -1}, 2, 2, 1);
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const auto spotter = Make<NavSpotter>();
  auto laying = spotter->OnIslandFirstEnter(*mesh, {.size = {2, 1, 2}});
  laying.Finish();
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->transform->SetPosition({0, 10, -6});
  camera->transform->SetEuler({60, 0, 0});
  const auto ground = Make<BoxCollider>();
  // Lets the cases name the pointer as a world point; the conversion to Vec2 drops the depth.
  const auto screenOf = [&](Vec3 p) { return Vec2(camera->WorldToScreenPoint(p)); };
  // A hit carries a collider, while `none` is left without one and stands for a ray that struck
  // nothing.
  const auto at = [&](Vec3 p) { return RaycastHit{.collider = ground, .point = p}; };
  const RaycastHit none;
  const NavSpot* centre = spotter->GetNavSpot({0, 0, 0}, true);
  const NavSpot* near = spotter->GetNavSpot({1, 0, 1}, true);
  const NavSpot* far = spotter->GetNavSpot({-1, 0, -1}, true);
  const struct {
    const char* what;
    RaycastHit voxel, module;
    Vec3 pointer;
    // Null does not mean that nothing was hit: a point 1.5 above the centre spot is too far from
    // it, while one 0.2 above a spot still finds it.
    const NavSpot* spot;
    bool moduleHitWins;
  } cases[] = {
      {"empty sky", none, none, {0, 0, 0}, nullptr, false},
      {"terrain only", at({0.2f, 0, 0.1f}), none, {0, 0, 0}, centre, false},
      {"modules only", none, at({0.9f, 0.2f, 1}), {1, 0, 1}, near, true},
      {"too far above any spot", none, at({0, 1.5f, 0}), {0, 0, 0}, nullptr, true},
      {"both at one spot: the modules win ties",
       at({0.1f, 0, 0}),
       at({0, 0.1f, 0}),
       {0, 0, 0},
       centre,
       true},
      {"the terrain's spot is nearer the pointer",
       at({1, 0, 0.9f}),
       at({-1, 0, -1}),
       {1, 0, 1},
       near,
       false},
      {"the modules' spot is nearer the pointer",
       at({1, 0, 0.9f}),
       at({-1, 0, -1}),
       {-1, 0, -1},
       far,
       true},
  };
  // The last two cases have the same hits and differ only in the pointer, so distance on the
  // screen must decide between them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    EXPECT_EQ(spotter->ChooseSpot(*camera, screenOf(c.pointer), c.voxel, c.module, hit), c.spot);
    // The chosen hit is reported even when no spot is found. With empty sky both hits are blank,
    // so the flag makes no difference there.
    EXPECT_EQ(hit.point, c.moduleHitWins ? c.module.point : c.voxel.point);
  }

  // The nearest free spot, or the nearest at all when occupied ones count.
  for (NavSpot* spot : spotter->navSpots) spot->occupant = ground;
  EXPECT_EQ(spotter->GetNavSpot({0.1f, 0, 0}, false), nullptr);
  EXPECT_EQ(spotter->GetNavSpot({0.1f, 0, 0}, true), centre);
  // The look-up has to count occupied spots, as this one is still occupied when it is sought.
  spotter->GetNavSpot({-1, 0, -1}, true)->occupant = {};
  // The centre is only 0.1 away but taken; the one free spot is about 1.49 away and is still
  // found.
  EXPECT_EQ(spotter->GetNavSpot({0.1f, 0, 0}, false), far);
  for (NavSpot* spot : spotter->navSpots) spot->occupant = {};
}

TEST_F(SpotsTest, PaintsHighlightsIntoTheTextureEveryFrameUntilWiped) {
  // Spots are given a pointer to the highlight, so `tint` is declared before the spotter and
  // outlives it.
  struct Tint : NavSpot::IHighlight {
    Color HighlightColor() const override { return Color(1, 0, 0, 1); }
  } tint;
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({-1, 0, -1}, 2, 2, 1);
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const auto spotter = Make<NavSpotter>();
  const auto pool = Make<TexturePool>();
  // The highlight size is one more than the island's on each axis, 2 + 1 = 3 and 1 + 1 = 2, which
  // leaves a texel for each corner.
  auto laying = spotter->OnIslandFirstEnter(*mesh, {.size = {2, 1, 2},
                                                    .highlightSize = {3, 2, 3},
                                                    .texturePool = pool,
                                                    .cornerVoxelOffset = {-1, 0, -1}});
  laying.Finish();
  ASSERT_EQ(spotter->navSpots.size(), 9u);
  // The land leaves its highlights out while the spotter whose texture it reads lights none.
  const auto leftOut = [] { return GlobalKeywords().Has("_NO_HIGHLIGHT"); };
  // Entering ties the land to this spotter's texture. `other` below is laid but never entered, so
  // its LateUpdate must leave the keyword alone.
  spotter->OnIslandEnter();
  spotter->LateUpdate();
  EXPECT_TRUE(leftOut());
  NavSpot* spot = spotter->GetNavSpot({0, 0, 0}, true);
  spot->AddHighlight(&tint);
  // Painting and the keyword both wait for LateUpdate; the checks after AddHighlight hold only
  // once it has run.
  spotter->LateUpdate();
  EXPECT_EQ(spotter->highlightTex->pixels.at(spot->pixelIndex), Color32(255, 0, 0, 255));
  EXPECT_FALSE(leftOut());
  // Another island's spotter, whose texture the land does not read, says nothing.
  const auto other = Make<NavSpotter>();
  other
      ->OnIslandFirstEnter(*mesh, {.size = {2, 1, 2},
                                   .highlightSize = {3, 2, 3},
                                   .texturePool = pool,
                                   .cornerVoxelOffset = {-1, 0, -1}})
      .Finish();
  other->LateUpdate();
  EXPECT_FALSE(leftOut());
  spotter->OnIslandWipe();
  // This spotter has had no LateUpdate since the red was checked, so the wipe itself must have
  // zeroed the texel.
  EXPECT_EQ(spotter->highlightTex->pixels.at(spot->pixelIndex), Color32(0, 0, 0, 0));
  // Every spot has its own texel.
  std::set<int> texels;
  for (const NavSpot* s : spotter->navSpots) texels.insert(s->pixelIndex);
  // A set drops duplicates, so two spots sharing a texel would leave fewer than nine.
  EXPECT_EQ(texels.size(), 9u);
  spot->ClearHighlights();
  spotter->LateUpdate();
  EXPECT_TRUE(leftOut());
  // The keyword belongs to the entered spotter: destroying the other one keeps it on, and only the
  // entered one's end lifts it.
  other->OnIslandDestroyEntered();
  EXPECT_TRUE(leftOut());
  spotter->OnIslandDestroyEntered();
  EXPECT_FALSE(leftOut()) << "with no island, nothing is left out";
  EXPECT_TRUE(spotter->navSpots.empty());
}

TEST_F(SpotsTest, SpotsBorrowTheirOutlinesFromTheCampaignsPoolAndGiveThemBack) {
  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  soup.AddGrid({-1, 0, -1}, 2, 2, 1);
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const auto pool = Make<MeshPool>();
  const auto spotter = Make<NavSpotter>();
  auto laying = spotter->OnIslandFirstEnter(*mesh, {.size = {2, 1, 2}, .meshPool = pool});
  laying.Finish();
  ASSERT_EQ(spotter->navSpots.size(), 9u);
  std::vector<Ref<Mesh>> lent;
  // The meshes are noted before the island is destroyed, because that empties navSpots.
  for (const NavSpot* spot : spotter->navSpots) lent.push_back(spot->mesh);
  spotter->OnIslandDestroyEntered();
  // The pool is asked only after frames have run, so the return need not be complete within the
  // destroy call.
  RunFrames();
  // The next spots get the same meshes, emptied, and no new ones.
  for (size_t i = 0; i < lent.size(); ++i) {
    const Ref<Mesh> spare = pool->GetMesh();
    ASSERT_TRUE(spare);
    // The pool is asked as many times as meshes were lent, and may hand them out in any order.
    EXPECT_TRUE(std::ranges::find(lent, spare) != lent.end());
    EXPECT_TRUE(spare->Vertices().empty());
  }
}

// Colours are laid in the order they were added, the latest on top. Opaque blue over red hides it.
// Half-transparent red over blue gives 1 x 0.5 in red and 1 x 0.5 in blue, and alpha stays 1.
TEST_F(SpotsTest, HighlightsPaintOverEachOtherByTheirAlpha) {
  struct Tint : NavSpot::IHighlight {
    explicit Tint(Color c) : c(c) {}
    Color HighlightColor() const override { return c; }
    Color c;
  };
  Tint red(Color(1, 0, 0, 0.5f)), blue(Color(0, 0, 1, 1));
  NavSpot spot;
  spot.AddHighlight(&red);
  spot.AddHighlight(&red);
  spot.AddHighlight(&blue);
  // Adding red a second time changes nothing, so two entries remain from three calls.
  EXPECT_EQ(spot.highlights.size(), 2u);
  EXPECT_EQ(spot.GetHighlightColor(), Color(0, 0, 1, 1));
  spot.ClearHighlights();
  spot.AddHighlight(&blue);
  spot.AddHighlight(&red);
  EXPECT_EQ(spot.GetHighlightColor(), Color(0.5f, 0, 0.5f, 1));
  EXPECT_TRUE(spot.RemoveHighlight(&red));
  // The result tells whether the highlight was there, so a second removal is harmless and answers
  // false.
  EXPECT_FALSE(spot.RemoveHighlight(&red));
}

TEST_F(SpotsTest, TheIslandTemplateLaysSpotsFromTheSpotTemplate) {
  const auto island = Spawn("extends: IslandNavigation");
  const auto manager = island->GetComponent<NavigationManager>();
  ASSERT_TRUE(manager);
  // The template must point the manager at the mesh on its own object, since that is the mesh
  // built and laid on below.
  ASSERT_EQ(manager->navigationMesh, island->GetComponent<NavigationMesh>());
  Soup soup;
  soup.AddGrid({-1, 0, -1}, 2, 2, 1);
  ASSERT_TRUE(Build(*manager->navigationMesh, soup, GroundEverywhere));
  const auto spotter = island->GetComponent<NavSpotter>();
  auto laying = spotter->OnIslandFirstEnter(*manager->navigationMesh, {.size = {2, 1, 2}});
  laying.Finish();
  ASSERT_EQ(spotter->navSpots.size(), 9u);
  for (const NavSpot* spot : spotter->navSpots) {
    ASSERT_EQ(spot->meshFilters.size(), 1u);
    // The filter must hold the very mesh the spot holds, not an equal copy, or changes to the
    // outline would not be drawn.
    EXPECT_EQ(spot->meshFilters[0]->mesh, spot->mesh);
  }
}

}  // namespace
}  // namespace skerwind::test
