/*
 * Checks that engine vectors, a plain GLM vector and colours format as a bracketed list, with the
 * format given applied to each component and not to the whole text.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {
namespace {

TEST(Printing, AVectorPrintsEachComponentWithTheFormatGiven) {
  EXPECT_EQ(fmt::format("{}", Vec2(1, 2.5f)), "(1, 2.5)");
  EXPECT_EQ(fmt::format("{:.1f}", Vec3(1, -2, 3)), "(1.0, -2.0, 3.0)");
  // The width of 3 pads each number, leaving brackets and commas alone.
  EXPECT_EQ(fmt::format("{:>3}", Vec4(1, 2, 3, 4)), "(  1,   2,   3,   4)");
  EXPECT_EQ(fmt::format("{}", Vec2Int(-1, 4)), "(-1, 4)");
  EXPECT_EQ(fmt::format("{:03}", Vec3Int(7, 8, 9)), "(007, 008, 009)");
  // A vector that no library file prints for the others.
  EXPECT_EQ(fmt::format("{}", glm::dvec2(0.25, 1)), "(0.25, 1)");
  EXPECT_EQ(fmt::format("{:.2f}", Color(1, 0.5f, 0, 1)), "(1.00, 0.50, 0.00, 1.00)");
}

}  // namespace
}  // namespace engine
