#include "game/navigation/mesh/footprints.h"

#include <gmock/gmock.h>

namespace skerwind::test {
namespace {

/// A house's walls from (1, 1) to (3, 2) and a hull whose keel runs from (5, 0) up to its bow at
/// (5, 2), with a beam of 0.3.
Footprints Village() {
  Footprints footprints;
  footprints.AddBox(nullptr, Bounds(Vec3(2, 0, 1.5f), Vec3(2, 1, 1)));
  footprints.AddHull(nullptr, Vec3(5, 0, 0), Vec3(5, 0, 2), 0.3f);
  return footprints;
}

struct Step {
  const char* what;
  Vec2 from, to;
  float margin;
  bool hulls;
  Vec2 kept;
};

TEST(FootprintsTest, AStepKeepsOutOfWallsAndHullsAndGoesRoundWhatItMeetsHeadOn) {
  const Step steps[] = {
      {"beside the walls", {0, 0}, {0.9f, 1.5f}, 0, true, {0.9f, 1.5f}},
      {"slanting into the west wall: it slides", {0, 1.2f}, {1.2f, 1.4f}, 0, true, {1, 1.4f}},
      {"head on at the west wall: to the nearer corner",
       {0.5f, 1.3f},
       {1.1f, 1.3f},
       0,
       true,
       {1, 1.2f}},
      {"head on from the north", {2.5f, 2.5f}, {2.5f, 1.9f}, 0, true, {2.6f, 2}},
      {"the walls grown by the margin", {0, 1.5f}, {0.95f, 1.5f}, 0.1f, true, {0.9f, 1.55f}},
      {"slanting into the hull", {4, 1}, {4.8f, 1.1f}, 0, true, {4.7f, 1.1f}},
      {"head on at the hull: round the bow", {4, 1}, {4.8f, 1}, 0, true, {4.7f, 1.1f}},
      {"a man who boards walks up to its side", {4, 1}, {4.8f, 1}, 0, false, {4.8f, 1}},
      {"one shoved inside walks out as he will", {4.9f, 1}, {4.85f, 1}, 0, true, {4.85f, 1}},
  };
  const Footprints footprints = Village();
  for (const Step& step : steps) {
    const Vec3 kept =
        footprints.KeepOut(Vec3(step.from.x, 0.5f, step.from.y), Vec3(step.to.x, 0.25f, step.to.y),
                           step.margin, step.hulls);
    EXPECT_NEAR(kept.x, step.kept.x, 1e-5f) << step.what;
    EXPECT_NEAR(kept.z, step.kept.y, 1e-5f) << step.what;
    EXPECT_EQ(kept.y, 0.25f) << step.what;
  }
}

TEST(FootprintsTest, EachOwnerTakesAwayOnlyItsOwn) {
  Footprints footprints;
  const int house = 0, ship = 0;
  footprints.AddBox(&house, Bounds(Vec3(2, 0, 1.5f), Vec3(2, 1, 1)));
  footprints.AddHull(&ship, Vec3(5, 0, 0), Vec3(5, 0, 2), 0.3f);
  EXPECT_TRUE(footprints.Inside(Vec3(2, 0, 1.5f), 0));
  EXPECT_TRUE(footprints.Inside(Vec3(4.9f, 0, 1), 0));
  EXPECT_FALSE(footprints.Inside(Vec3(4, 0, 1), 0));
  EXPECT_TRUE(footprints.Inside(Vec3(4, 0, 1), 0.8f));
  footprints.Remove(&ship);
  EXPECT_FALSE(footprints.Inside(Vec3(4.9f, 0, 1), 0));
  EXPECT_TRUE(footprints.Inside(Vec3(2, 0, 1.5f), 0));
  footprints.Remove(&house);
  EXPECT_TRUE(footprints.Empty());
}

}  // namespace
}  // namespace skerwind::test
