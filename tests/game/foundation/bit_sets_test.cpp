/*
 * Checks the edges of the two bit sets and of the four-number vector: which word an operation
 * touches, how bits are printed, and which indices throw.
 */
#include <gmock/gmock.h>

#include "engine/math/scalar.h"
#include "game/foundation/math/bit_mask_192.h"
#include "game/foundation/math/bitmask.h"
#include "game/foundation/math/int4.h"
#include "game/prelude.h"

namespace skerwind {
namespace {

TEST(Bitmask, AndClearsOnlyItsOwnWord) {
  Bitmask mask(2);
  for (const int key : {3, 5, 127}) mask.Or(key);
  // Of the 64 bits in its word this keeps only bit 3, so 5 goes, while 127 lies in the next word
  // and stays.
  mask.And(3);
  EXPECT_TRUE(mask.Contains(3));
  EXPECT_FALSE(mask.Contains(5));
  EXPECT_TRUE(mask.Contains(127));
  EXPECT_THROW(mask.Contains(128), std::out_of_range);
  EXPECT_THROW(mask.Or(-1), std::out_of_range);

  Bitmask larger(3), smaller(1);
  Bitmask::Copy(mask, larger);
  EXPECT_TRUE(mask.SameAs(larger));
  // Bit 64 is the first of the second word, which both masks have.
  larger.Xor(64);
  EXPECT_FALSE(mask.SameAs(larger));
  EXPECT_THROW(Bitmask::Copy(mask, smaller), std::out_of_range);
}

TEST(BitMask192, HoldsFlagsInAllRegistersAndNoMore) {
  BitMask192 mask;
  mask.Set(191, true);
  EXPECT_TRUE(mask.AnySet());
  // Asked for 500 digits it gives its 192, with the highest bit first.
  EXPECT_EQ(mask.ToString(500), "1" + std::string(191, '0'));
  mask.Set(191, false);
  EXPECT_FALSE(mask.AnySet());
  mask.Set(0, true);
  mask.Set(3, true);
  EXPECT_EQ(mask.ToString(8), "00001001");
  EXPECT_THAT([&] { mask.Get(192); }, testing::ThrowsMessage<std::out_of_range>(
                                          "index out of range (192 / 3) - using 3 registers"));
  EXPECT_THROW(mask.Set(-1, true), std::out_of_range);
}

TEST(Int4, IsIndexedWithinItsLength) {
  Int4 value{1, 2, 0, 4};
  // Indexing gives a reference, so the hash below is that of 1, 2, 3, 4.
  value[2] = 3;
  EXPECT_EQ(value.GetHashCode(), 696);
  EXPECT_EQ((Int4{kMaxInt, kMinInt, 1, kMaxInt}.GetHashCode()), 2147483495);
  EXPECT_THROW(value[4], std::out_of_range);
}

}  // namespace
}  // namespace skerwind
