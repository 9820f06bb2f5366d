/*
 * Fixes the conventions and edge cases of rotations and matrices: which way positive angles turn,
 * the order in which Euler angles combine, and what happens at poles, between opposite directions
 * and under a flat scale. Near compares vectors and Same compares rotations, against values worked
 * by hand. The last test instead draws random turns and holds an AngleLimit to the direct
 * comparison of angles.
 */
#include "engine/math/matrix.h"
#include "engine/math/random.h"
#include "support/near.h"

namespace engine {
namespace {

using test::Near;

TEST(Rotation, IsLeftHandedAndTurnsAboutZThenXThenY) {
  EXPECT_TRUE(Near(FromEuler(0, 90, 0) * kForward, kRight));
  EXPECT_TRUE(Near(FromEuler(90, 0, 0) * kForward, kDown));
  EXPECT_TRUE(Near(FromEuler(0, 0, 90) * kRight, kUp));
  // The rightmost factor acts first: 40 about forward, then 20 about right, then 30 about up.
  EXPECT_TRUE(Same(FromEuler(20, 30, 40),
                   AngleAxis(30, kUp) * AngleAxis(20, kRight) * AngleAxis(40, kForward)));
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90, 1e-4f);
}

TEST(Rotation, EulerAnglesReadBackPositive) {
  // With the pitch straight down, yaw and roll turn about one axis, so only their difference
  // remains: 50 - 20 = 30, read as yaw with no roll. Straight up it is their sum, 70.
  const struct {
    Vec3 given, read;
  } cases[] = {{{20, 30, 40}, {20, 30, 40}},
               {{-20, -30, 0}, {340, 330, 0}},
               {{0, 180, 0}, {0, 180, 0}},
               {{90, 50, 20}, {90, 30, 0}},
               {{-90, 50, 20}, {270, 70, 0}}};
  for (const auto& c : cases) EXPECT_TRUE(Near(ToEuler(FromEuler(c.given)), c.read, 1e-2f));
}

TEST(Rotation, LooksAndTurnsInEveryDirection) {
  RandomGenerator random(1);
  std::vector<Vec3> directions{kUp, kDown, kForward, kBack, kLeft};
  for (int i = 0; i < 20; ++i) directions.push_back(random.OnUnitSphere());
  for (const Vec3& to : directions) {
    EXPECT_TRUE(Near(LookRotation(to * 3.0f) * kForward, to));
    EXPECT_NEAR((LookRotation(to) * kRight).y, 0, 1e-4f);
    EXPECT_TRUE(Near(FromToRotation(-to, to) * -to, to));
    for (const Vec3& from : directions) EXPECT_TRUE(Near(FromToRotation(from, to) * from, to));
  }
  EXPECT_EQ(LookRotation(kZero), kNoRotation);
}

TEST(Rotation, BlendsTakeTheShortWay) {
  const Quat from = FromEuler(0, 350, 0), to = FromEuler(0, 30, 0);
  EXPECT_NEAR(Angle(from, to), 40, 1e-3f);
  EXPECT_TRUE(Same(Slerp(from, to, 0.25f), kNoRotation));
  EXPECT_TRUE(Same(Lerp(from, to, 0.5f), FromEuler(0, 10, 0)));
  EXPECT_TRUE(Same(RotateTowards(from, to, 10), kNoRotation));
}

TEST(Rotation, VectorsTurnEvenWhenOpposite) {
  // Length blends apart from direction: half way from 1 to 3 is 2.
  EXPECT_TRUE(Near(Slerp(kRight, kUp * 3.0f, 0.5f), Normalized(Vec3(1, 1, 0)) * 2.0f));
  EXPECT_NEAR(Angle(Slerp(kRight, kLeft, 0.5f), kRight), 90, 1e-3f);
  EXPECT_NEAR(Angle(RotateTowards(kRight, kLeft, 0.1f, 0), kRight), 0.1f * kRad2Deg, 1e-3f);
  // Two radians are more than the right angle, so the turn arrives, but the length may gain only 1
  // and stops at 2 of 5.
  EXPECT_TRUE(Near(RotateTowards(kRight, kUp * 5.0f, 2, 1), kUp * 2.0f));
}

TEST(Matrix, PlacesAndComesApartAgain) {
  const Quat turn = FromEuler(0, 90, 0);
  const Mat4 placement = Trs({1, 2, 3}, turn, {-2, 3, 4});
  // Scale, then turn, then move: (0, 0, 1) grows to (0, 0, 4), turns to (4, 0, 0) and lands on (5,
  // 2, 3).
  EXPECT_TRUE(Near(MultiplyPoint(placement, kForward), {5, 2, 3}));
  EXPECT_TRUE(Near(MultiplyPoint(Inverse(placement), {5, 2, 3}), kForward));
  EXPECT_TRUE(Near(ScaleOf(placement), {-2, 3, 4}));
  EXPECT_TRUE(Same(RotationOf(placement), turn));
  // A scale of 0 flattens y beyond recovery; the answer is the zero matrix, not infinities.
  EXPECT_EQ(Inverse(ScaleMatrix({1, 0, 1})), Mat4(0.0f));
}

TEST(Matrix, ProjectionsLookForward) {
  // At depth 10 a 90 degree view reaches 10 up and, at aspect 2, 20 across, so this is the far
  // corner.
  EXPECT_TRUE(Near(ProjectPoint(Perspective(90, 2, 1, 10), {20, 10, 10}), kOne));
  EXPECT_TRUE(Near(ProjectPoint(Ortho(0, 4, 0, 2, 1, 10), {0, 0, 1}), -kOne));
}

// A limit answers as the angle's own comparison does, to the bit: for turns far from it, on either
// side within a rounding of it, and for limits that no turn can be below or that every turn is.
TEST(Rotation, AnAngleLimitAnswersAsTheAngleComparedWithIt) {
  RandomGenerator random(7);
  const float limits[] = {-1,
                          0,
                          1e-3f,
                          5,
                          10,
                          20,
                          90,
                          179.99f,
                          180,
                          200,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (const float degrees : limits) {
    SCOPED_TRACE(degrees);
    const AngleLimit limit(degrees);
    int below = 0, disagree = 0;
    for (int i = 0; i < 2000; ++i) {
      const Quat a = random.Rotation();
      // Half of the turns lie within a few of the last places of the limit itself.
      const float step = i % 2 ? degrees * (1 + random.Range(-4e-7f, 4e-7f)) : random.Range(0, 360);
      const Quat b = a * AngleAxis(step, random.OnUnitSphere());
      const bool expected = Angle(a, b) < degrees;
      below += expected;
      disagree += limit.Below(a, b) != expected;
    }
    EXPECT_EQ(disagree, 0);
    if (degrees > 0 && degrees < 180) EXPECT_GT(below, 0);
  }
  EXPECT_FALSE(AngleLimit(20).Below(kNoRotation, AngleAxis(90, kUp)));
  EXPECT_TRUE(AngleLimit(20).Below(kNoRotation, AngleAxis(10, kUp)));
}

}  // namespace
}  // namespace engine
