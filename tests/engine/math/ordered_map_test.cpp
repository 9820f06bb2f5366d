/*
 * Checks that the ordered containers keep insertion order and treat equal keys as one.
 */
#include "engine/math/ordered_map.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(OrderedMap, KeepsInsertionOrderThroughChanges) {
  OrderedMap<std::string, int> map{{"pike", 1}, {"bow", 2}, {"axe", 3}};
  EXPECT_TRUE(map.erase("pike"));
  EXPECT_FALSE(map.erase("pike"));
  EXPECT_THROW(map.at("pike"), std::out_of_range);
  // An erased key that returns goes to the end, while assigning to bow keeps its place and
  // try_emplace leaves axe at 3.
  map["pike"] = 4;
  map.insert_or_assign("bow", 5);
  EXPECT_FALSE(map.try_emplace("axe", 6).second);
  EXPECT_THAT(map, ElementsAre(Pair("bow", 5), Pair("axe", 3), Pair("pike", 4)));
  EXPECT_EQ(map.at("axe"), 3);
}

TEST(OrderedSet, TakesBothZerosForTheSamePlace) {
  // 0.0f equals -0.0f though their bits differ, so the third entry is a duplicate.
  const OrderedSet<Vec2> set{{1, 0}, {0.0f, 1}, {-0.0f, 1}};
  EXPECT_THAT(set, ElementsAre(Vec2(1, 0), Vec2(0, 1)));
}

}  // namespace
}  // namespace engine
