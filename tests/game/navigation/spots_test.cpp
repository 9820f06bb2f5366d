#include <gmock/gmock.h>

#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "nav_fixtures.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

using SpotsTest = ::test::EngineTest;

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
  for (const auto& c : grid) EXPECT_EQ(NavSpotter::OnGrid({c.x, 0, 0}, {6, 1, 6}), c.spot);

  const auto mesh = Make<NavigationMesh>();
  Soup soup;
  // Two half-unit steps a cell on a 4 x 2 island, centred on the origin.
  soup.AddGrid({-2, 0, -1}, 8, 4, 0.5f);
  ASSERT_TRUE(Build(*mesh, soup, GroundEverywhere));
  const auto spotter = Make<NavSpotter>();
  auto laying = spotter->OnIslandFirstEnter(*mesh, {4, 1, 2});
  laying.Finish();
  ASSERT_EQ(spotter->navSpots.size(), 15u);  // 5 x 3 corner columns

  const NavSpot* centre = spotter->GetNavSpot({0, 0, 0}, false);
  ASSERT_NE(centre, nullptr);
  for (const NavSpot* n : centre->neighbours) EXPECT_NE(n, nullptr);
  EXPECT_NEAR(centre->GetDistanceFrom(centre->navPos), 0, 1e-6);
  const NavSpot* corner = spotter->GetNavSpot({-2, 0, -1}, false);
  // Along edges: no shorter than the straight line, no longer than round the border.
  EXPECT_GT(corner->GetDistanceFrom(centre->navPos), std::sqrt(5.0f));
  EXPECT_LT(corner->GetDistanceFrom(centre->navPos), 3 * 1.2f);
  EXPECT_TRUE(NavSpot::DiagonalSpotCast(spotter->GetNavSpot({1, 0, 1}, false),
                                        spotter->GetNavSpot({-1, 0, -1}, false)));
  EXPECT_FALSE(NavSpot::DiagonalSpotCast(spotter->GetNavSpot({2, 0, 1}, false), corner));
  // The outline stays within the spot's box.
  EXPECT_LE(centre->meshBounds.extents.x, NavSpot::kBoundsSize / 2 + 1e-5f);
}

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
  EXPECT_EQ(spot.highlights.size(), 2u);
  EXPECT_EQ(spot.GetHighlightColor(), Color(0, 0, 1, 1));
  spot.ClearHighlights();
  spot.AddHighlight(&blue);
  spot.AddHighlight(&red);
  EXPECT_EQ(spot.GetHighlightColor(), Color(0.5f, 0, 0.5f, 1));
  EXPECT_TRUE(spot.RemoveHighlight(&red));
  EXPECT_FALSE(spot.RemoveHighlight(&red));
}

}  // namespace
}  // namespace skerwind::test
