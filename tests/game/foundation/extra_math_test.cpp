/*
 * Checks the maths and geometry helpers, mostly against small cases that can be worked out by
 * hand. The tests fix conventions of sign, axis order and rounding, and the answers for degenerate
 * input such as empty ranges, segments without length and collinear lines. The check of MayShift
 * is different: it searches random points and then the exact edge for an offset that is called
 * harmless but changes a bit.
 */
#include "game/foundation/math/extra_math.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/log.h"
#include "game/foundation/math/extra_geometry.h"
#include "support/near.h"

namespace skerwind {
namespace {

using test::Near;

TEST(ExtraMath, KeepsTheConventionsThatCallersRelyOn) {
  EXPECT_EQ(ExtraMath::GetManhattanMagnitude(Vec3Int(3, -4, 1)), 4);
  // The angle is measured from the y axis, so the x axis lies at a quarter turn.
  EXPECT_FLOAT_EQ(ExtraMath::Atan2({1, 0}), kPi / 2);
  EXPECT_FLOAT_EQ(ExtraMath::SignedAngle(kRight, kUp, kForward), -kPi / 2);
  EXPECT_FLOAT_EQ(ExtraMath::SignedAngle(kRight, kUp, kBack), kPi / 2);
  // The first vector is slightly longer than 1, so its dot product with the other may exceed 1;
  // the angle must still be 0 and not NaN.
  EXPECT_EQ(ExtraMath::SignedAngle(kRight * 1.000001f, kRight, kUp), 0);
  EXPECT_TRUE(Near(ExtraMath::Rotate2D({1, 0}, 90), {0, 1}));
  // This quarter turn goes clockwise, against the direction of Rotate2D.
  EXPECT_EQ(ExtraMath::Rotate2D90({1, 0}), Vec2(0, -1));
  // Each component has its own factor, held between 0 and 1: 2 becomes 1 and -1 becomes 0.
  EXPECT_EQ(ExtraMath::Lerp(Vec2(0), Vec2(10), Vec2(2, -1)), Vec3(10, 0, 0));
  // Half of the way is left after one unit and a quarter after two, so 10 * 0.75 = 7.5.
  EXPECT_EQ(ExtraMath::ExpLerpTowards(0, 10, 0.5f, 2), 7.5f);
  // Only the part that points against the direction is reduced, here from -2 to -1; the sideways
  // part stays.
  EXPECT_EQ(ExtraMath::ClampVectorToDirection(Vec2(-2, 1), Vec2(3, 0), 0.5f), Vec2(-1, 1));
}

TEST(ExtraMath, WholeNumbersWrapRoundAsThirtyTwoBitsDo) {
  // 3 to the 21 is 10460353203, which less twice 2^32 leaves 1870418611. A negative exponent gives
  // 1, like an exponent of 0.
  const struct {
    int value, exponent, power;
  } powers[] = {{3, 4, 81},       {5, 0, 1},  {5, -2, 1},
                {2, 31, kMinInt}, {2, 32, 0}, {3, 21, 1870418611}};
  for (const auto& c : powers) {
    SCOPED_TRACE(fmt::format("{} to the {}", c.value, c.exponent));
    EXPECT_EQ(ExtraMath::Pow(c.value, c.exponent), c.power);
  }
  // The sides are cut to whole numbers first: 2 * -3 * 4 = -24.
  EXPECT_EQ(ExtraMath::GetVolume({2.9f, -3.5f, 4}), -24);
  // 65536 * 65536 is 2^32, which wraps to 0 whatever the third side is; half of that, 2^31, wraps
  // to the lowest int.
  EXPECT_EQ(ExtraMath::GetVolume({65536, 65536, 3}), 0);
  EXPECT_EQ(ExtraMath::GetVolume({65536, 32768, 1}), kMinInt);
}

TEST(ExtraMath, RemapsReversedAndEmptyRanges) {
  const struct {
    // 15 lies at 1.5 of the range, giving 250, or 200 when clamped. In the reversed range 2 lies
    // at 0.8, giving 180. An empty range has no such share: the clamped form gives the upper end
    // for 3, the unclamped one the start.
    float value, in0, in1, clamped, unclamped;
  } cases[] = {{15, 0, 10, 200, 250}, {2, 10, 0, 180, 180}, {3, 2, 2, 200, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Vec2 value(c.value), in0(c.in0), in1(c.in1), out0(100), out1(200);
    EXPECT_TRUE(Near(ExtraMath::RemapValue(value, in0, in1, out0, out1), Vec2(c.clamped)));
    EXPECT_TRUE(
        Near(ExtraMath::RemapValueUnclamped(value, in0, in1, out0, out1), Vec2(c.unclamped)));
  }
}

template <class V>
bool SameBits(const V& a, const V& b) {
  // Comparing bytes tells -0 from 0, which == would not.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// An offset that `MayShift` calls harmless, added after any turn, leaves every bit of the point:
// points from a hundred-millionth to ten thousand, each way, and offsets about where the answer
// turns, for the dying velocities that it spares.
TEST(ExtraMath, AnOffsetThatCannotShiftAPointLeavesEveryBitOfItAfterAnyTurn) {
  std::mt19937 random(18);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::uniform_real_distribution<float> exponent(-27, 14);
  const auto scaled = [&](float e) { return unit(random) * std::exp2(e); };
  int spared = 0, asked = 0;
  for (int i = 0; i < 200000; ++i) {
    const Vec3 point(scaled(exponent(random)), scaled(exponent(random)), scaled(exponent(random)));
    // Floats lie closest together at the smallest coordinate, so that one decides how large an
    // offset can go unnoticed.
    const float least = std::min({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
    // The factor runs from 2^-20 down to 2^-35. Half the spacing of floats is about 2^-25 of their
    // value, so the offsets fall on both sides of the edge.
    const Vec3 offset = Vec3(unit(random), unit(random), unit(random)) * least *
                        std::exp2(-20 - 15 * std::abs(unit(random)));
    const Quat turn = Normalized(Quat(unit(random), unit(random), unit(random), unit(random)));
    ++asked;
    // An offset that may shift the point promises nothing, so only the spared ones are checked.
    if (ExtraMath::MayShift(point, offset)) continue;
    ++spared;
    const Vec3 moved = point + turn * offset;
    ASSERT_TRUE(SameBits(moved, point)) << point.x << " " << point.y << " " << point.z;
    // Without y the same offset must still be harmless, because the smallest coordinate can only
    // stay or grow.
    const Vec2 ground(point.x, point.z);
    ASSERT_FALSE(ExtraMath::MayShift(ground, offset));
    const Vec3 turned = turn * offset;
    ASSERT_TRUE(SameBits(ground + Vec2(turned.x, turned.z), ground));
  }
  // Both answers have to be common, or the loop above would have shown little.
  EXPECT_GT(spared, asked / 4);
  EXPECT_LT(spared, asked * 3 / 4);
  // At the edge: the largest offset still called harmless, at the top of a binade where the
  // rounding is finest, even turned wholly onto one axis and stretched to the most a turn can give.
  for (const float c : {1.9999999f, -1023.9999f, 0.12499999f, 3.0517576e-5f}) {
    // Bisection: harmless only rises and harmful only falls, and sixty halvings bring them
    // together as closely as floats allow.
    float harmless = 0, harmful = std::abs(c);
    for (int step = 0; step < 60; ++step) {
      const float mid = (harmless + harmful) / 2;
      (ExtraMath::MayShift(Vec3(c), Vec3(mid, 0, 0)) ? harmful : harmless) = mid;
    }
    ASSERT_GT(harmless, 0);
    for (const Vec3& axis : {Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, 1)}) {
      ASSERT_FALSE(ExtraMath::MayShift(Vec3(c), axis * harmless));
      // Three components of this size make a vector about 1.73 times as long, which a turn may lay
      // wholly onto one axis; 3.5 times goes beyond that.
      ASSERT_TRUE(SameBits(Vec3(c) + axis * (3.5f * harmless), Vec3(c))) << c;
    }
  }
  // Zero and subnormal coordinates, and offsets that are not finite, always may be shifted.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float subnormal = std::numeric_limits<float>::denorm_min() * 1000;
  EXPECT_FALSE(ExtraMath::MayShift(Vec3(12, 1, 30), Vec3(0)));
  EXPECT_FALSE(ExtraMath::MayShift(Vec3(12, 1, 30), Vec3(1e-10f, -1e-10f, 1e-10f)));
  // The offset lies along x, but a turn could bring it onto y, where 1 has neighbours about 1e-7
  // away.
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(12, 1, 30), Vec3(1e-6f, 0, 0)));
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(12, 0, 30), Vec3(0)));
  // Adding 0 to -0 gives +0, so even a zero offset changes a bit here.
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(12, -0.0f, 30), Vec3(0)));
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(subnormal, 1, 1), Vec3(0)));
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(12, 1, 30), Vec3(nan, 0, 0)));
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(12, 1, 30), Vec3(0, inf, 0)));
  EXPECT_TRUE(ExtraMath::MayShift(Vec3(12, nan, 30), Vec3(0)));
  // Height does not count for the point on the ground, but an offset in height does, since a turn
  // may lay it flat.
  EXPECT_FALSE(ExtraMath::MayShift(Vec2(12, 30), Vec3(0, 1e-9f, 0)));
  EXPECT_TRUE(ExtraMath::MayShift(Vec2(0, 30), Vec3(0)));
}

TEST(ExtraMath, IndexesGridsXFastest) {
  // Fractions are cut off: 2 + 3 * 5 + 4 * 5 * 6 = 137. The way back gives 137 / 30 = 4 with 17
  // left, then 17 / 5 = 3 with 2 left.
  EXPECT_EQ(ExtraMath::CoordinateToIndex(Vec3(2.9f, 3.9f, 4.9f), Vec3(5, 6, 7)), 137);
  EXPECT_EQ(ExtraMath::IndexToCoordinate(137, Vec3(5.9f, 6.9f, 7.9f)), Vec3(2, 3, 4));
  EXPECT_ANY_THROW(ExtraMath::IndexToCoordinate(1, Vec3Int(0, 1, 1)));

  std::string verdict;
  // The sink writes into a local string, so the previous sink has to be put back before the test
  // ends.
  const Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view line) { verdict = line; });
  ExtraMath::TestCoordinateConversions();
  Log::SetSink(previous);
  EXPECT_EQ(verdict, "works!");
}

TEST(ExtraMath, BezierDerivativesAreTheSlopesOfTheCurves) {
  const Vec2 a(0, 0), b(1, 3), c(4, 2), d(5, -1);
  // The slope is taken across 0.3, from 0.29 to 0.31. For the curve with three points this is
  // exact but for rounding; for the one with four it is off by about 0.0004, well within the
  // margin.
  const auto slope = [](auto curve) { return (curve(0.31f) - curve(0.29f)) / 0.02f; };
  EXPECT_TRUE(Near(ExtraMath::BezierDerivate(a, b, c, 0.3f),
                   slope([&](float t) { return ExtraMath::Bezier(a, b, c, t); }), 0.01f));
  EXPECT_TRUE(Near(ExtraMath::BezierDerivate(a, b, c, d, 0.3f),
                   slope([&](float t) { return ExtraMath::Bezier(a, b, c, d, t); }), 0.01f));
}

TEST(ExtraMath, ClosestPointsStayOnTheShape) {
  EXPECT_TRUE(
      Near(ExtraMath::GetBarycentric({0.25f, 0.5f, 3}, kZero, kRight, kUp), {0.25f, 0.25f, 0.5f}));
  EXPECT_TRUE(
      Near(ExtraMath::ClosestPointOnTriangle({2, 2, 0}, kZero, kRight, kUp), {0.5f, 0.5f, 0}));
  EXPECT_EQ(ExtraMath::ClosestPointOnLineSegment(kZero, kRight, Vec3(5, 1, 0)), kRight);
  // A segment without length is a point, and the closest point is that point itself.
  EXPECT_EQ(ExtraMath::ClosestPointOnLineSegment(kUp, kUp, kZero), kUp);
  EXPECT_EQ(ExtraMath::DistanceTolineSegment({0, 0}, {4, 0}, {1, 2}), 2);
  EXPECT_EQ(ExtraMath::DistanceTolineSegment({0, 0}, {0, 0}, {3, 4}), 5);
}

TEST(ExtraMath, MeasuresBetweenSegments) {
  // The first segment starts at the origin in each case. In the fourth and fifth the nearest
  // points are ends, 3 and 4 apart along the axes and so 5 in all.
  const struct {
    Vec3 a1, b0, b1;
    float distance;
  } cases[] = {{{2, 0, 0}, {1, 1, 0}, {3, 1, 0}, 1},
               {{2, 0, 0}, {2, 0, 0}, {2, 5, 0}, 0},
               {{2, 0, 0}, {1, -1, 3}, {1, 1, 3}, 3},
               {{2, 0, 0}, {5, 9, 0}, {5, 4, 0}, 5},
               {{2, 0, 0}, {-3, 4, 0}, {-3, 9, 0}, 5},
               {{0.3f, 0, 0}, {0.15f, -0.15f, 1}, {0.15f, 0.15f, 1}, 1.0112f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ExtraMath::DistanceBetweenLineSegments(kZero, c.a1, c.b0, c.b1), c.distance, 1e-4f);
  }
}

TEST(ExtraMath, SegmentsMeetWhenTheyTouchButNotWhenCollinear) {
  // Stands for a meeting point that was not written: when the segments do not meet, the output
  // must keep its old value.
  const Vec2 unwritten(9);
  const struct {
    Vec2 from, to, meeting;
  } cases[] = {{{0, 2}, {2, 0}, {1, 1}},
               {{2, 0}, {0, 2}, {1, 1}},
               {{2, 2}, {5, 0}, {2, 2}},
               {{1, 1}, {3, 3}, unwritten},
               {{2, 0}, {1.2f, 0.8f}, unwritten}};
  // The last segment lies on the line through (1, 1) but stops at (1.2, 0.8), short of the first
  // one.
  for (const auto& c : cases) {
    Vec2 meeting = unwritten;
    EXPECT_EQ(ExtraMath::LineIntersection({0, 0}, {2, 2}, c.from, c.to, meeting),
              c.meeting != unwritten);
    EXPECT_TRUE(Near(meeting, c.meeting));
  }
}

TEST(ExtraMath, TrianglesAreSeparatedFromBoxesByFacesEdgesAndTheirPlane) {
  // The box reaches from -1 to 1 on each axis. The triangle past the corner lies in the plane x +
  // y + z = 3.5, while the box gets no further than 3. The one past the edge begins at x + y =
  // 2.5, where the box ends at 2, although its plane cuts the box and their extents overlap.
  const struct {
    const char* name;
    Vec3 a, b, c;
    bool overlaps;
  } cases[] = {{"on a face", {-5, -5, 1}, {5, -5, 1}, {0, 5, 1}, true},
               {"above a face", {-5, -5, 1.01f}, {5, -5, 1.01f}, {0, 5, 1.01f}, false},
               {"past a corner", {23.5f, -10, -10}, {-10, 23.5f, -10}, {-10, -10, 23.5f}, false},
               {"past an edge", {2.5f, 0, 0}, {0, 2.5f, 0}, {5, 5, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtraMath::TriangleInsideDoubleUnitBounds(c.a, c.b, c.c), c.overlaps);
    const Vec3 center(8, 0, 0);
    // Subtracting from the centre mirrors the triangle as well as moving it. The box is symmetric,
    // so the answer must be the same.
    EXPECT_EQ(ExtraMath::BoundsTriangleIntersection({center, Vec3(2)}, center - c.a, center - c.b,
                                                    center - c.c),
              c.overlaps);
  }
}

}  // namespace
}  // namespace skerwind
