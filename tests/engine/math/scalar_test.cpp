/*
 * Checks the scalar helpers where plain arithmetic or a bare cast goes astray: halves, values
 * beyond int, negative remainders, angles across 0 and a time step of zero.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Scalar, RoundsHalvesToEvenAndSurvivesWhatNoIntHolds) {
  const struct {
    float value;
    int rounded, floored;
  } cases[] = {{0.5f, 0, 0},
               {1.5f, 2, 1},
               {2.5f, 2, 2},
               {-2.5f, -2, -3},
               {kNaN, kMinInt, kMinInt},
               {kInfinity, kMinInt, kMinInt},
               {3e9f, kMinInt, kMinInt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundToInt(c.value), c.rounded);
    EXPECT_EQ(FloorToInt(c.value), c.floored);
  }
}

TEST(Scalar, WrapsNegativeValuesAndTakesTheShortTurn) {
  EXPECT_EQ(Repeat(-1, 4), 3);
  EXPECT_EQ(PingPong(5, 4), 3);
  EXPECT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_EQ(DeltaAngle(10, 350), -20);
  // The answer is not wrapped: 350 plus half of the 20 degree turn is 360, not 0.
  EXPECT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_EQ(MoveTowardsAngle(10, 350, 5), 5);
}

TEST(Scalar, SmoothDampArrivesWithoutOvershootAndWaitsOutAPause) {
  float position = 0, velocity = 50;
  // No time passes, so the velocity must come through untouched rather than be divided by zero
  // time.
  EXPECT_EQ(SmoothDamp(1.0f, 1.0f, velocity, 0.3f, kInfinity, 0), 1);
  EXPECT_EQ(velocity, 50);
  for (int frame = 0; frame < 60; ++frame) {
    position = SmoothDamp(position, 1, velocity, 0.3f, kInfinity, 1 / 30.0f);
    ASSERT_LE(position, 1);
  }
  EXPECT_NEAR(position, 1, 1e-3f);
}

}  // namespace
}  // namespace engine
