/*
 * Checks curve values between keys, at steps and outside the key range.
 */
#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include "engine/math/scalar.h"

namespace engine {
namespace {

TEST(Curve, FollowsTangentsAndSteps) {
  // The slope is 8 / 2 = 4, so 2 + 0.5 * 4 = 4.
  EXPECT_FLOAT_EQ(Curve::Linear(1, 2, 3, 10).Evaluate(1.5f), 4);
  // A quarter of the way, 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 2, 1).Evaluate(0.5f), 0.15625f);
  // An infinite tangent holds the value 1 right up to the next key.
  const Curve step{{{0, 1, 0, kInfinity}, {1, 5}, {2, 7}}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);
  EXPECT_EQ(step.Evaluate(kNaN), 1);
  EXPECT_EQ(Curve().Evaluate(1), 0);
}

TEST(Curve, WrapsOnEachSideByItself) {
  const struct {
    WrapMode mode;
    float before, after;
  } cases[] = {
      {WrapMode::Clamp, 1, 3}, {WrapMode::Loop, 2.5f, 1.5f}, {WrapMode::PingPong, 1.5f, 2.5f}};
  for (const auto& c : cases) {
    // Value equals time from 1 to 3, so 0.5 loops to 2.5 and mirrors to 1.5.
    Curve curve = Curve::Linear(1, 1, 3, 3);
    curve.preWrap = c.mode;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), c.before);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 3);
    curve.postWrap = c.mode;
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), c.after);
  }
}

}  // namespace
}  // namespace engine
