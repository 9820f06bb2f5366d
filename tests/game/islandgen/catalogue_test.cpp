/*
 * Checks small building blocks of island generation one at a time: how a catalogue cell turns into
 * a Claim under a mirror or a turn, when two claims' faces match, and the helpers for transforms,
 * voxel points, progress labels and marching rays. The claim tests build their cells with
 * GroundWithToken and place its token so that a transform either changes a face or leaves it
 * alike. Texts and keys are compared exactly.
 */
#include "game/islandgen/gen_info.h"
#include "game/islandgen/modules/claim.h"
#include "game/islandgen/modules/transform_settings.h"
#include "game/islandgen/modules/voxel_field.h"
#include "game/islandgen/solver/straight_marcher.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAreArray;

/// Flat ground: the four lower corners are solid, and a tagged token stands on the +x face.
catalogue::Cell GroundWithToken(std::string tag, Vec3 at) {
  // A corner's number is made of bits, 1 for x, 2 for y and 4 for z, so the lower four are those
  // without bit 2.
  catalogue::Cell cell;
  for (const int corner : {0, 1, 4, 5}) cell.corners[corner].inside = true;
  cell.edges.push_back(
      {.v0 = at, .v1 = at + Vec3(0, 0.25f, 0), .side = {1, 0, 0}, .extraString = std::move(tag)});
  return cell;
}

TEST(Claim, MirroringSwapsEndsAndCorners) {
  catalogue::Cell cell = GroundWithToken("crag", {0.5f, 0, -0.5f});
  // Flat ground looks the same mirrored in x, so one corner is emptied to show the swap: 4 and 5
  // change places, which leaves 5 empty.
  cell.corners[4].inside = false;  // Only corner 0 of the far row's pair is solid now.
  const Claim mirrored(cell, {.scale = {-1, 1, 1}});

  ASSERT_EQ(mirrored.edges[4].size(), 1u);  // The +x face went to -x.
  const catalogue::Edge& edge = mirrored.edges[4].front();
  // The coordinate across the face is dropped, so x reads 0. A mirror reverses the edge's
  // direction, and swapping the ends restores it, so the upper end comes first.
  EXPECT_EQ(edge.v0, Vec3(0, 0.25f, -0.5f));
  EXPECT_EQ(edge.v1, Vec3(0, 0, -0.5f));
  EXPECT_THAT(mirrored.cornersInside,
              ElementsAreArray({true, true, false, false, true, false, false, false}));
}

TEST(Claim, FacingSidesMatchWhenTheyShowTheSame) {
  const catalogue::Cell corner = GroundWithToken("crag", {0.5f, 0, 0.5f});
  const Claim plain(corner, {});
  EXPECT_EQ(plain.keys[1], Claim(corner, {.scale = {-1, 1, 1}}).keys[4]);
  // Turned, its rock stands at the other end of the face.
  EXPECT_NE(plain.keys[1], Claim(corner, {.rotation = {0, 180, 0}}).keys[4]);

  // At z 0 a half turn leaves the token in place, so only its tag can tell the two faces apart.
  const catalogue::Cell middle = GroundWithToken("crag", {0.5f, 0, 0});
  const Claim centred(middle, {});
  EXPECT_EQ(centred.keys[1], Claim(middle, {.rotation = {0, 180, 0}}).keys[4]);
  EXPECT_NE(centred.keys[1],
            Claim(GroundWithToken("water", {0.5f, 0, 0}), {.rotation = {0, 180, 0}}).keys[4]);
}

TEST(Claim, ClassifiesEmptyFaces) {
  const Claim claim(GroundWithToken("crag", {0.5f, 0, 0}), {});
  EXPECT_EQ(claim.mode[2], Claim::Mode::Outside);
  EXPECT_EQ(claim.mode[5], Claim::Mode::Inside);
  EXPECT_EQ(claim.mode[0], Claim::Mode::Standard);
  EXPECT_EQ(claim.keyStrings[0], "0(-1, -1, 0)True(1, -1, 0)True(-1, 1, 0)False(1, 1, 0)False");
  EXPECT_EQ(claim.keys[2], 0);
  EXPECT_EQ(claim.keys[5], 1);
  EXPECT_EQ(claim.normal, Vec3(0, 1, 0));
}

TEST(TransformSettings, TellsMirrorsAndWritesItself) {
  const struct {
    Vec3 scale;
    bool flipped;
  } cases[] = {{{-1, -1, 1}, false}, {{-1, 1, 1}, true}, {{-1, -1, -1}, true}, {{0, 1, 1}, false}};
  // An odd number of negative scales flips, so two cancel out; a zero is not negative.
  for (const auto& c : cases) {
    EXPECT_EQ(TransformSettings{.scale = c.scale}.GetFlipped(), c.flipped)
        << fmt::format("{}", c.scale);
  }
  EXPECT_EQ((TransformSettings{.scale = {-1, 1, 1}, .rotation = {0, 90, 0}}.GetString()),
            "t (0, 0, 0), r (0, 90, 0), s (-1, 1, 1)");
  EXPECT_EQ(VectorText({0.5f, -1, 90.2f}), "(1, -1, 90)");
  EXPECT_EQ(VectorText({-0.4f, 0, 0}), "(0, 0, 0)");
}

TEST(VoxelField, CountsTheCoordinatesOnCellBoundaries) {
  using Type = VoxelField::Type;
  // Boundaries lie at even whole coordinates, 0 and negatives included: (2, 1, 4) has two on them
  // and is an Edge, while 1.5 is on none.
  const struct {
    Vec3 point;
    Type type;
  } points[] = {{{1, 1, 1}, Type::Box},
                {{2, 1, 1}, Type::Side},
                {{2, 1, 4}, Type::Edge},
                {{0, 2, -2}, Type::Corner},
                {{1.5f, 1, 1}, Type::Box}};
  for (const auto& p : points) {
    EXPECT_EQ(VoxelField::GetType(p.point), p.type)
        << p.point.x << " " << p.point.y << " " << p.point.z;
  }
}

TEST(GenInfo, WritesItsLabelAndMode) {
  EXPECT_EQ(GenInfo().ToString(), "GenInfo -  (interruptable)");
  EXPECT_EQ(GenInfo("Island Done", GenInfo::Mode::forceInterrupt).ToString(),
            "GenInfo - Island Done (forceInterrupt)");
  EXPECT_TRUE(GenInfo(std::string("Broken"), GenInfo::Mode::broken).IsBroken());
}

TEST(StraightMarcher, RaysRunToTheBorderAndSink) {
  StraightMarcher small(Vec3(1, 0, 1));
  std::vector<Vec3Int> ends;
  for (const auto& ray : small.rays) ends.push_back(ray.pos.back());
  EXPECT_THAT(ends, ElementsAreArray<Vec3Int>({{-1, 0, -1},
                                               {-1, 0, 0},
                                               {-1, 0, 1},
                                               {0, 0, -1},
                                               {0, 0, 1},
                                               {1, 0, -1},
                                               {1, 0, 0},
                                               {1, 0, 1}}));
  // A square of 21 cells a side has 4 × 20 = 80 cells on its border.
  EXPECT_EQ(StraightMarcher(Vec3(10, 0, 10)).rays.size(), 80u);
  EXPECT_EQ(StraightMarcher(Vec3(0, 0, 1)).rays.size(), 2u);
  EXPECT_TRUE(StraightMarcher(Vec3(-1, 0, -1)).rays.empty());

  StraightMarcher::Ray ray({10, 0, 5});
  StraightMarcher bent;
  bent.rays.push_back(ray);
  bent.Bend(-0.57735026f);
  std::vector<int> zs, heights;
  for (const Vec3Int& step : bent.rays[0].pos) {
    zs.push_back(step.z);
    heights.push_back(step.y);
  }
  // Halves round to the even number: 0.5 to 0, 1.5 and 2.5 both to 2.
  EXPECT_THAT(zs, ElementsAreArray({0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5}));
  // The sink grows with the distance from the start: the last cell is 11.18 away, and 11.18 ×
  // 0.577 = 6.45 rounds to 6.
  EXPECT_THAT(heights, ElementsAreArray({0, -1, -1, -2, -3, -3, -4, -5, -5, -6, -6}));
}

}  // namespace
}  // namespace skerwind
