/*
 * Checks the vector, box and list helpers at their edges: zero vectors, indices out of range,
 * empty lists and odd weights. The random helpers run from a fixed seed, so their counts are the
 * same on each run and are compared with the expected shares within a margin.
 */
#include "game/foundation/math/extensions.h"

#include <gmock/gmock.h>

#include "game/foundation/math/array_extensions.h"
#include "game/foundation/math/vector_extensions.h"
#include "support/near.h"

namespace skerwind {
namespace {

TEST(Extensions, ToleratesZeroVectorsAndStrayIndices) {
  EXPECT_EQ(GetMinMagnitude(kZero, 1), kZero);
  EXPECT_EQ(GetScaledOnNormal({1, 2, 3}, kZero, 5), Vec3(1, 2, 3));
  // The normal's length of 2 does not matter: only y is scaled, 2 * 5 = 10.
  EXPECT_EQ(GetScaledOnNormal({1, 2, 3}, kUp * 2.0f, 5), Vec3(1, 10, 3));
  // A colour has components 0 to 3, so index 4 changes nothing.
  EXPECT_EQ(SetComponent(kRed, 4, 0.5f), kRed);
  EXPECT_EQ(GetComponent(kOne, -1), 0);
  EXPECT_TRUE(IsRound({-2, 0, 3}));
  EXPECT_FALSE(IsRound({-2.5f, 0, 3}));
}

TEST(Extensions, BoxesThatAreApartClampInsideOut) {
  const Bounds result =
      GetClamped(Bounds::FromMinMax(kZero, kOne), Bounds::FromMinMax(Vec3(2), Vec3(3)));
  // The larger minimum is 2 and the smaller maximum is 1, so the minimum ends up above the
  // maximum.
  EXPECT_EQ(result.Min(), Vec3(2));
  EXPECT_EQ(result.Max(), kOne);
}

TEST(ArrayExtensions, EmptyListsGiveEmptyValues) {
  std::vector<int> list{4, 7};
  EXPECT_EQ(GetElementClamped(list, 9), 7);
  EXPECT_EQ(Find(list, 7), 1);
  EXPECT_EQ(Pop(list), 7);
  EXPECT_EQ(Pop(list), 4);
  // Pop and Last give a default value on an empty list, whereas GetElementClamped has no index to
  // clamp to and throws.
  EXPECT_EQ(Pop(list), 0);
  EXPECT_EQ(Last(list), 0);
  EXPECT_THROW(GetElementClamped(list, 0), std::out_of_range);
}

TEST(ArrayExtensions, ShuffleReachesEveryOrderWithOneDrawFewerThanElements) {
  const Random::ScopedSeed seed(1);
  RandomGenerator twin(1);
  std::map<std::array<int, 3>, int> counts;
  for (int i = 0; i < 3000; ++i) {
    std::array list{0, 1, 2};
    Shuffle(list);
    ++counts[list];
    // The twin draws twice for each shuffle of three elements. The states match at the end only if
    // Shuffle drew exactly as often.
    twin.NextBits();
    twin.NextBits();
  }
  EXPECT_EQ(Random::GetState(), twin.GetState());
  EXPECT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, 500, 80);
}

TEST(ArrayExtensions, WeightedShufflePutsHeavyFirstAndRefusesBadInput) {
  const Random::ScopedSeed seed(1);
  // The entry for 99 is left over from before and must be gone afterwards, which leaves one weight
  // for each of the three elements.
  std::unordered_map<int, float> weights{{99, 1}};
  std::vector list{1, 2, 3};
  ShuffleWeighted(list, weights, [](int element) { return element == 3 ? 5 : 0; });
  EXPECT_EQ(list.front(), 3);
  EXPECT_EQ(weights.size(), 3u);
  EXPECT_ANY_THROW(ShuffleWeighted(list, weights, [](int) { return kNaN; }));
  // The list now holds 1 twice, and an element that occurs twice is refused.
  list.push_back(1);
  EXPECT_ANY_THROW(ShuffleWeighted(list, weights, [](int) { return 1; }));
}

TEST(ArrayExtensions, PicksByWeightOrPicksNothing) {
  const Random::ScopedSeed seed(1);
  std::map<int, int> counts;
  // The last argument is the weight of picking nothing, which gives 0, and the negative weight
  // counts as none. The total is 1 + 3 + 4 = 8, so of 4000 draws 2000 give 0, 500 give 1 and 1500
  // give 3.
  for (int i = 0; i < 4000; ++i)
    ++counts[GetRandomByProbability(std::array{1, -5, 3}, std::identity{}, 4)];
  EXPECT_NEAR(counts[0], 2000, 150);
  EXPECT_NEAR(counts[1], 500, 100);
  EXPECT_NEAR(counts[3], 1500, 150);
  EXPECT_EQ(counts[-5], 0);
}

TEST(ArrayExtensions, GetOrAddMakesAValueOnce) {
  std::map<std::string, int> map;
  int made = 0;
  // The second round finds the key and must not call the function, or made would reach 2.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(GetOrAdd(map, "key", [&] { return ++made; }), 1);
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace skerwind
