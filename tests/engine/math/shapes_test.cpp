/*
 * Checks rectangles, boxes and planes at their borders, in empty overlaps and against rays, whose
 * answer is a distance or nothing.
 */
#include "engine/math/bounds.h"
#include "engine/math/matrix.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "support/near.h"

namespace engine {
namespace {

TEST(Rect, NeighboursShareNoPointAndEdgesMoveAlone) {
  Rect rect(0, 0, 2, 2);
  EXPECT_TRUE(rect.Contains({0, 0}));
  EXPECT_FALSE(rect.Contains({2, 1}));
  EXPECT_FALSE(rect.Overlaps({2, 0, 2, 2}));
  // In x they share 1 to 2; in y they lie apart, which gives 0 and not a negative height.
  EXPECT_EQ(rect.Intersection({1, 5, 4, 4}).Size(), Vec2(1, 0));
  rect.SetXMin(-1);
  EXPECT_EQ(rect, Rect(-1, 0, 3, 2));
}

TEST(Bounds, RaysEnterFromOutsideAndInside) {
  const Bounds box(kZero, Vec3(2));
  EXPECT_EQ(box.Raycast({{5, 0, 1}, kLeft}), 4);
  // From inside, the answer is a hit at a negative distance, not a miss.
  EXPECT_EQ(box.Raycast({kZero, kUp}), -1);
  EXPECT_FALSE(box.Raycast({{5, 0, 0}, kRight}));
  EXPECT_FALSE(box.Raycast({{5, 2, 0}, kLeft}));
  EXPECT_FALSE(box.Raycast({{5, 0, 0}, {-1, 1, 0}}));
}

TEST(Bounds, GrowsAndFollowsAMatrix) {
  Bounds box;
  box.Encapsulate(Vec3(2, 4, 6));
  // The quarter turn takes the corner (2, 4, 6) to (6, 4, -2).
  const Bounds turned = box.Transformed(RotationMatrix(FromEuler(0, 90, 0)));
  EXPECT_TRUE(test::Near(turned.Min(), {0, 0, -2}));
  EXPECT_TRUE(test::Near(turned.Max(), {6, 4, 0}));
}

TEST(Plane, IsHitOnlyAhead) {
  const Plane sea(kUp * 2.0f, Vec3(0, 1, 0));
  EXPECT_EQ(sea.Raycast({{0, 4, 0}, kDown}), 3);
  EXPECT_FALSE(sea.Raycast({{0, 4, 0}, kUp}));
  EXPECT_FALSE(sea.Raycast({{0, 4, 0}, kRight}));
  EXPECT_EQ(sea.DistanceAlong({{0, 4, 0}, kUp}), -3);
}

}  // namespace
}  // namespace engine
