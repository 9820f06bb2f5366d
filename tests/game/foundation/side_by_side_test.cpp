#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "game/foundation/threads/side_by_side.h"

namespace skerwind {
namespace {

TEST(SideBySide, TakesEveryItemOnceInRangesOfTheGrain) {
  struct Case {
    size_t count;
    size_t grain;
  };
  // Calls in quick succession, so that helpers still busy with one call, or waking late to it,
  // meet the next.
  for (int round = 0; round < 40; ++round) {
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{7, 0}, Case{7, 2}, Case{64, 4},
                          Case{1001, 16}, Case{5, 100}}) {
      SCOPED_TRACE(testing::Message() << c.count << " by " << c.grain << ", round " << round);
      std::vector<std::atomic<int>> taken(c.count);
      SideBySide(c.count, c.grain, [&](size_t begin, size_t end) {
        ASSERT_LT(begin, end);
        ASSERT_LE(end, c.count);
        // Every range but the last is whole and starts on a multiple of the grain.
        const size_t grain = std::max<size_t>(c.grain, 1);
        EXPECT_EQ(begin % grain, 0u);
        if (end != c.count) EXPECT_EQ(end - begin, grain);
        for (size_t i = begin; i < end; ++i) ++taken[i];
      });
      for (size_t i = 0; i < c.count; ++i) ASSERT_EQ(taken[i], 1) << i;
    }
  }
}

TEST(SideBySide, ThrowsWhatARangeThrewOnceTheOthersAreDone) {
  std::atomic<int> done = 0;
  EXPECT_THROW(SideBySide(40, 1,
                          [&](size_t begin, size_t) {
                            if (begin == 3) throw std::runtime_error("the third");
                            ++done;
                          }),
               std::runtime_error);
  // The ranges after the failing one were still taken, and all had ended before the throw.
  EXPECT_EQ(done, 39);
}

}  // namespace
}  // namespace skerwind
