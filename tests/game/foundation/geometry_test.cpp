/*
 * Runs tables of cases through three geometry helpers: an overlap test for oriented boxes, a line
 * clipper and a rectangle packer. The cases sit close to the limits, where boxes touch, lines
 * graze a border and items fill a gap exactly.
 */
#include <gmock/gmock.h>

#include "game/foundation/geometry/binary_tree_packing.h"
#include "game/foundation/geometry/cohen_sutherland.h"
#include "game/foundation/geometry/intersections.h"
#include "support/near.h"

namespace skerwind {
namespace {

TEST(Intersections, BoxesOverlapWhenTheyTouch) {
  // Turned like this, the boxes meet edge to edge, each reaching 0.707 towards the other, so they
  // part at 1.414. At 1.45 no face normal separates them: along one the centres are 1.03 apart
  // against a combined reach of 1.35. The cross product of the two edges has to be tried as well.
  const Mat4 onEdge = RotationMatrix(FromEuler(45, 0, 0));
  const struct {
    const char* name;
    Mat4 a, b;
    bool overlaps;
  } cases[] = {{"touching", kIdentity, TranslationMatrix(kRight), true},
               {"a hair apart", kIdentity, TranslationMatrix(kRight * 1.001f), false},
               {"flat", kIdentity, ScaleMatrix({1, 0, 1}), true},
               {"edges crossing", onEdge, Trs(kUp * 1.4f, FromEuler(0, 0, 45), kOne), true},
               {"edges passing", onEdge, Trs(kUp * 1.45f, FromEuler(0, 0, 45), kOne), false}};
  for (const auto& c : cases)
    EXPECT_EQ(Intersections::OrientedBoxBox(c.a, c.b), c.overlaps) << c.name;
}

TEST(CohenSutherland, ClipsAndReportsFractions) {
  // Hits give fractions from 0 to 1, so 9 can mark both a miss and a value that Clip left alone.
  const Vec2 unwritten(9);
  const struct {
    Vec2 from, to, fractions;
  } cases[] = {
      {{0.2f, 0.2f}, {0.8f, 0.4f}, {0, 1}},   {{-1, 0.5f}, {2, 0.5f}, {1 / 3.0f, 2 / 3.0f}},
      {{0.5f, 3}, {0.5f, -1}, {0.5f, 0.75f}}, {{-1, 0.5f}, {0, 0.5f}, {1, 1}},
      {{-2, 0}, {-1, 1}, unwritten},          {{-1, 0.5f}, {0.5f, 3}, unwritten}};
  // From x = -1 to 2 the line enters at 1/3 and leaves at 2/3. The last line has no border in
  // common at its ends, yet at x = 0 it is already at y = 2.17 and misses the corner.
  for (const auto& c : cases) {
    Vec2 from = c.from, to = c.to, fractions = unwritten;
    const bool hit = CohenSutherland::Clip({0, 0, 1, 1}, from, to, fractions.x, fractions.y);
    EXPECT_EQ(hit, c.fractions != unwritten);
    EXPECT_TRUE(test::Near(fractions, c.fractions));
    EXPECT_TRUE(test::Near(from, hit ? Lerp(c.from, c.to, fractions.x) : c.from));
    EXPECT_TRUE(test::Near(to, hit ? Lerp(c.from, c.to, fractions.y) : c.to));
  }
}

TEST(BinaryTreePacking, FillsGapsBeforeItStartsAColumn) {
  const struct {
    const char* name;
    std::vector<Vec2> sizes;
    int padding;
    std::vector<Vec2> places;
    int width;
  } cases[] = {{"nothing", {}, 0, {}, 0},
               {"padded", {{3, 3}, {3, 3}}, 1, {{1, 1}, {1, 6}}, 5},
               {"too tall", {{3, 12}, {1, 1}}, 0, {{0, 0}, {3, 0}}, 4},
               {"split gap",
                {{2, 2}, {4, 10}, {4, 6}, {2, 4}, {2, 2}},
                0,
                {{4, 6}, {0, 0}, {4, 0}, {6, 6}, {4, 8}},
                8},
               {"tightest gap", {{5, 6}, {4, 7}, {2, 3}}, 0, {{0, 0}, {5, 0}, {5, 7}}, 9}};
  // With padding 1 a 3 by 3 item takes 5 by 5, so two fill the height of 10 exactly. In the split
  // gap, the 4 by 6 item leaves 4 by 4 above it for the three narrow ones. The tightest gap is the
  // one 3 high at (5, 7), preferred to the one 4 high at (0, 6).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec2> items = c.sizes;
    const int width = BinaryTreePacking::Pack(
        items, [](Vec2 size) { return Rect(kZero2, size); },
        [](Vec2& item, const Rect& place) { item = place.Min(); }, 10, c.padding);
    EXPECT_EQ(width, c.width);
    // Places are compared in input order, so the packer may work in another order but must write
    // each place back to its own item.
    EXPECT_EQ(items, c.places);
  }
}

}  // namespace
}  // namespace skerwind
