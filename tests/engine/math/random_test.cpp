/*
 * Pins down the generator's draws, the ranges it covers and the smoothness of the noise. Local
 * generators replay a seed on their own, while Random's static functions share one stream, whose
 * state the scoped-seed test copies beforehand to check that it is put back.
 */
#include "engine/math/random.h"

#include <gmock/gmock.h>

#include "engine/math/noise.h"

namespace engine {
namespace {

using testing::ElementsAre;

// Saves hold seeds in place of islands, so a change here changes every saved campaign.
TEST(Random, TheSequenceOfASeedIsFixed) {
  RandomGenerator random(1);
  EXPECT_EQ(random.NextBits(), 185148466u);
  for (int i = 0; i < 8; ++i) random.NextBits();
  EXPECT_EQ(random.NextBits(), 66475195u);
}

TEST(Random, AScopedSeedLeavesTheStreamAsItWas) {
  RandomGenerator twin;
  twin.SetState(Random::GetState());
  {
    const Random::ScopedSeed seed(7);
    EXPECT_EQ(Random::Value(), RandomGenerator(7).Value());
  }
  EXPECT_EQ(Random::Value(), twin.Value());
}

TEST(Random, WholeRangesLeaveOutTheFarEnd) {
  RandomGenerator random;
  std::set<int> rising, falling, widest;
  for (int i = 0; i < 200; ++i) {
    rising.insert(random.Range(-1, 2));
    falling.insert(random.Range(2, -1));
    // Shifting by 30 keeps the top two bits, so the values -2 to 1 show that draws reach each
    // quarter of int's range, though its width overflows int.
    widest.insert(random.Range(kMinInt, kMaxInt) >> 30);
  }
  EXPECT_THAT(rising, ElementsAre(-1, 0, 1));
  EXPECT_THAT(falling, ElementsAre(0, 1, 2));
  EXPECT_THAT(widest, ElementsAre(-2, -1, 0, 1));
  EXPECT_EQ(random.Range(4, 4), 4);
}

TEST(Random, NeighbouringSeedsGiveUnrelatedFirstDraws) {
  constexpr int kSeeds = 2000;
  float gaps = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    gaps += std::abs(RandomGenerator(seed).Value() - RandomGenerator(seed + 1).Value());
  }
  // Two independent uniform draws from 0 to 1 differ by a third on average.
  EXPECT_NEAR(gaps / kSeeds, 1 / 3.0f, 0.03f);
}

TEST(Noise, IsSmoothAndUsesItsRange) {
  float low = 1, high = 0;
  for (float x = -20; x < 20; x += 0.01f) {
    const float value = PerlinNoise(x, x * 0.37f);
    ASSERT_NEAR(value, PerlinNoise(x + 0.01f, x * 0.37f), 0.02f) << x;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  EXPECT_LT(low, 0.25f);
  EXPECT_GT(high, 0.75f);
}

}  // namespace
}  // namespace engine
