/*
 * Steps, points and hulls are tried against rectangular house footprints and round-ended ship
 * hulls on the x-z plane, and the answers are compared with positions worked out by hand. The
 * tests fill a Footprints through AddBox and AddHull, then ask KeepOut where a step ends, Inside
 * or Apart whether a place is clear, and WaysOut where a point can leave. The pointer given when a
 * footprint is added is the key that Remove takes, so tests that remove something need a distinct
 * address for each owner.
 */
#include "game/navigation/mesh/footprints.h"

#include <gmock/gmock.h>

#include <cmath>
#include <utility>

namespace skerwind::test {
namespace {

/// A house's walls from (1, 1) to (3, 2), and a smaller house's from (4, 0) to (5, 1).
Footprints Village() {
  Footprints footprints;
  // Bounds takes a centre and a full size: 2 ± 1 in x and 1.5 ± 0.5 in z give the walls from (1,
  // 1) to (3, 2).
  footprints.AddBox(nullptr, Bounds(Vec3(2, 0, 1.5f), Vec3(2, 1, 1)));
  footprints.AddBox(nullptr, Bounds(Vec3(4.5f, 0, 0.5f), Vec3(1, 1, 1)));
  return footprints;
}

// One table row. The Vec2 fields hold x and z, so their y is the world's z, and `what` is printed
// when the row fails.
struct Step {
  const char* what;
  Vec2 from, to;
  float margin;
  Vec2 kept;
};

TEST(FootprintsTest, AStepKeepsOutOfWallsAndGoesRoundWhatItMeetsHeadOn) {
  // For a step stopped head on, the depth of its target inside the walls becomes a shift along
  // them. The third row ends 0.1 past the wall at x = 1, so it is set back to x = 1 and moved 0.1
  // toward the corner at z = 1, which is 0.3 away against 0.7 for the other. The last row ends
  // 0.08 inside z = 1 and comes out at x = 4.6 + 0.08 = 4.68.
  const Step steps[] = {
      {"beside the walls", {0, 0}, {0.9f, 1.5f}, 0, {0.9f, 1.5f}},
      {"slanting into the west wall: it slides", {0, 1.2f}, {1.2f, 1.4f}, 0, {1, 1.4f}},
      {"head on at the west wall: to the nearer corner", {0.5f, 1.3f}, {1.1f, 1.3f}, 0, {1, 1.2f}},
      {"head on from the north", {2.5f, 2.5f}, {2.5f, 1.9f}, 0, {2.6f, 2}},
      {"the walls grown by the margin", {0, 1.5f}, {0.95f, 1.5f}, 0.1f, {0.9f, 1.55f}},
      {"from inside, out by the nearest side", {4.6f, 0.9f}, {4.6f, 0.92f}, 0, {4.68f, 1}},
  };
  const Footprints footprints = Village();
  for (const Step& step : steps) {
    // The two ends differ in height so that the check for 0.25 proves the result takes the
    // target's height, not the start's.
    const Vec3 kept = footprints.KeepOut(Vec3(step.from.x, 0.5f, step.from.y),
                                         Vec3(step.to.x, 0.25f, step.to.y), step.margin);
    EXPECT_NEAR(kept.x, step.kept.x, 1e-5f) << step.what;
    EXPECT_NEAR(kept.z, step.kept.y, 1e-5f) << step.what;
    EXPECT_EQ(kept.y, 0.25f) << step.what;
  }
}

// A hull from its stern at (0, -1), out at sea, to its bow at (0, 2) up the beach, half a unit
// from its keel to either side.
TEST(FootprintsTest, AlongABeachedHullTheWayRoundIsByTheBow) {
  Footprints footprints;
  footprints.AddHull(nullptr, Vec3(0, 0, -1), Vec3(0, 0, 2), 0.5f);
  // The first row heads 0.2 sternward and ends 0.2 inside the side at x = -0.5; it comes out 0.2
  // bowward of its start instead, at z = 1 + 0.2. The third already heads bowward, so only its x
  // is set back and z stays 0.5.
  const Step steps[] = {
      {"slanting sternward into its side: turned toward the bow",
       {-1, 1},
       {-0.3f, 0.8f},
       0,
       {-0.5f, 1.2f}},
      {"head on at its side: toward the bow", {-1, 1}, {-0.4f, 1}, 0, {-0.5f, 1.1f}},
      {"bowward along its side", {-1, 0}, {-0.4f, 0.5f}, 0, {-0.5f, 0.5f}},
      {"round the bow's end", {0, 3}, {0, 2.3f}, 0, {0, 2.5f}},
      {"the side grown by the margin", {1, 1.5f}, {0.55f, 1.5f}, 0.1f, {0.6f, 1.55f}},
      {"stepping off the bow, from inside: let be", {0, 1}, {0.2f, 1.1f}, 0, {0.2f, 1.1f}},
  };
  for (const Step& step : steps) {
    const Vec3 kept = footprints.KeepOut(Vec3(step.from.x, 0, step.from.y),
                                         Vec3(step.to.x, 0, step.to.y), step.margin);
    EXPECT_NEAR(kept.x, step.kept.x, 1e-5f) << step.what;
    EXPECT_NEAR(kept.z, step.kept.y, 1e-5f) << step.what;
  }
  // Men who board walk up to it.
  EXPECT_EQ(footprints.KeepOut(Vec3(-1, 0, 1), Vec3(-0.4f, 0, 1), 0, false), Vec3(-0.4f, 0, 1));
  EXPECT_TRUE(footprints.Inside(Vec3(0.4f, 0, 0), 0));
  // The last argument, when false, leaves hulls out of the question, so the same point on the hull
  // now counts as clear.
  EXPECT_FALSE(footprints.Inside(Vec3(0.4f, 0, 0), 0, false));
  // A point 0.4 aside and 0.4 past the bow is about 0.57 from it, beyond the beam of 0.5, though a
  // square end would cover it.
  EXPECT_FALSE(footprints.Inside(Vec3(0.4f, 0, 2.4f), 0)) << "the bow is round";
  const std::vector<Vec3> ways = footprints.WaysOut(Vec3(0.1f, 0, 1.9f), 0);
  ASSERT_EQ(ways.size(), 3u);
  EXPECT_NEAR(ways[0].x, 0.5f, 1e-5f) << "out by the nearer side";
}

// Points all round a slanting hull, far out on the island, just within and just beyond its reach:
// round its keel's two ends, and square to its side from the middle, with and without a margin.
TEST(FootprintsTest, AHullReachesAsFarAsItsBeamAndMarginAllRound) {
  Footprints footprints;
  // The keel runs by (3, 4), so it lines up with neither axis, and a mix-up of x and z or of signs
  // would show.
  const Vec2 stern(40, -25), bow(43, -21), middle = (stern + bow) * 0.5f;
  const Vec2 forward = Normalized(bow - stern), across(-forward.y, forward.x);
  const float beam = 0.6f;
  footprints.AddHull(nullptr, Vec3(stern.x, 0, stern.y), Vec3(bow.x, 0, bow.y), beam);
  const auto inside = [&](Vec2 p, float margin) {
    return footprints.Inside({p.x, 0, p.y}, margin);
  };
  for (const float margin : {0.0f, 0.25f}) {
    // The factors below straddle the edge: a reach of 0.6 is probed at 0.5994, inside, and at
    // 0.606, outside, which leaves room for float rounding at coordinates near 40.
    const float reach = beam + margin;
    for (int k = 0; k < 16; ++k) {
      const float angle = static_cast<float>(k) * glm::two_pi<float>() / 16;
      const Vec2 out(std::cos(angle), std::sin(angle));
      for (const auto& [end, away] : {std::pair{stern, -forward}, std::pair{bow, forward}}) {
        EXPECT_TRUE(inside(end + out * (reach * 0.999f), margin)) << margin << ", " << k;
        // Beyond an end, away from the keel, only that end is near.
        if (Dot(out, away) >= 0) {
          EXPECT_FALSE(inside(end + out * (reach * 1.01f), margin)) << margin << ", " << k;
        }
      }
    }
    for (const float side : {-1.0f, 1.0f}) {
      EXPECT_TRUE(inside(middle + across * (side * reach * 0.999f), margin)) << margin;
      EXPECT_FALSE(inside(middle + across * (side * reach * 1.01f), margin)) << margin;
    }
  }
}

TEST(FootprintsTest, ABowRunUpAgainstAHouseStopsShortOfItsWalls) {
  Footprints footprints = Village();
  // The bow is asked for at z = 1.2, past the hall's south wall at z = 1. The houses are added
  // first, so the hull has walls to stop against. The upper bound below is 1 - 0.25 - 0.3 = 0.45.
  footprints.AddHull(nullptr, Vec3(2, 0, -3), Vec3(2, 0, 1.2f), 0.25f);
  const Vec2 bow = footprints.Hulls().at(0).bow;
  EXPECT_NEAR(bow.x, 2, 1e-5f);
  EXPECT_LE(bow.y, 0.45f) << "a beam and a man's width short of the hall's south wall";
  EXPECT_GT(bow.y, 0.2f) << "and no shorter than it must";
}

TEST(FootprintsTest, EachOwnerTakesAwayOnlyItsOwnAndWaysOutAreNearestFirst) {
  Footprints footprints;
  // Both ints hold 0, so only their addresses tell the owners apart.
  const int hall = 0, hut = 0;
  footprints.AddBox(&hall, Bounds(Vec3(2, 0, 1.5f), Vec3(2, 1, 1)));
  footprints.AddBox(&hut, Bounds(Vec3(4.5f, 0, 0.5f), Vec3(1, 1, 1)));
  EXPECT_TRUE(footprints.Inside(Vec3(2, 0, 1.5f), 0));
  EXPECT_TRUE(footprints.Inside(Vec3(4.9f, 0, 0.1f), 0));
  EXPECT_FALSE(footprints.Inside(Vec3(3.5f, 0, 1.5f), 0));
  // The margin of 0.6 grows the hall's east wall from x = 3 to 3.6, which takes in this point.
  EXPECT_TRUE(footprints.Inside(Vec3(3.5f, 0, 1.5f), 0.6f));
  // The walls lie 0.2 east, 0.4 south, 0.6 north and 1.8 west of this point, and its height of 0.3
  // carries over to the ways out.
  const std::vector<Vec3> ways = footprints.WaysOut(Vec3(2.8f, 0.3f, 1.4f), 0);
  ASSERT_EQ(ways.size(), 4u);
  EXPECT_EQ(ways[0], Vec3(3, 0.3f, 1.4f)) << "the east wall is nearest";
  EXPECT_EQ(ways[1], Vec3(2.8f, 0.3f, 1)) << "then the south";
  EXPECT_TRUE(footprints.WaysOut(Vec3(0, 0, 0), 0).empty());
  footprints.Remove(&hut);
  EXPECT_FALSE(footprints.Inside(Vec3(4.9f, 0, 0.1f), 0));
  EXPECT_TRUE(footprints.Inside(Vec3(2, 0, 1.5f), 0));
  footprints.Remove(&hall);
  EXPECT_TRUE(footprints.Empty());
}

// Over a grid round the village and two hulls of different beams, closer and closer in: wherever a
// place reads as apart, no step to it is turned and it is inside nothing; near enough, it is not.
TEST(FootprintsTest, APlaceApartFromEveryFootprintIsNeitherTurnedNorInside) {
  Footprints footprints = Village();
  const int longship = 0, skiff = 0;
  footprints.AddHull(&longship, Vec3(-3, 0, -4), Vec3(-1, 0, -1), 0.6f);
  footprints.AddHull(&skiff, Vec3(8, 0, 3), Vec3(6.5f, 0, 1.5f), 0.25f);
  // The counts guard against an empty pass: without them, an Apart that answered the same
  // everywhere could go unnoticed.
  int apart = 0, near = 0;
  for (const float margin : {0.0f, 0.06f, 0.3f}) {
    // A sixteenth is exact in binary, so the repeated additions do not drift.
    for (float x = -6; x <= 11; x += 0.0625f) {
      for (float z = -7; z <= 6; z += 0.0625f) {
        const Vec3 to(x, 0.5f, z);
        if (!footprints.Apart(to, margin)) {
          ++near;
          continue;
        }
        ++apart;
        ASSERT_FALSE(footprints.Inside(to, margin)) << x << ", " << z << ", " << margin;
        // The starts are open ground, the middle of the hall and the middle of the longship's
        // keel, since a step that begins inside a footprint must be left alone too.
        for (const Vec3& from : {Vec3(0, 0, 0), Vec3(2, 0, 1.5f), Vec3(-2, 0, -2.5f)}) {
          for (const bool hulls : {true, false})
            ASSERT_EQ(footprints.KeepOut(from, to, margin, hulls), to) << x << ", " << z;
        }
      }
    }
  }
  EXPECT_GT(apart, 10000);
  EXPECT_GT(near, 1000);
  EXPECT_FALSE(footprints.Apart(Vec3(7.3f, 0, 2.2f), 0)) << "on the skiff's keel";
  EXPECT_TRUE(footprints.Apart(Vec3(9.5f, 0, 4.5f), 0)) << "beyond its stern";
  EXPECT_FALSE(footprints.Apart(Vec3(-2, 0, -2.5f), 0)) << "on the longship's keel";
  footprints.Remove(&longship);
  EXPECT_TRUE(footprints.Apart(Vec3(-2, 0, -2.5f), 0)) << "once the longship has gone";
  EXPECT_FALSE(footprints.Apart(Vec3(7.3f, 0, 2.2f), 0));
}

}  // namespace
}  // namespace skerwind::test
