#include <gmock/gmock.h>

#include "lab/verb.h"

namespace lab {
namespace {

// Archers at the houses shoot at the raiders' ships and shields, where their arrows stick and
// leave a stamp: the raid once had no spare meshes for the stamps, and every such arrow failed.
TEST(RaidVerb, ArrowsOfArcherDefendersStickInShipsAndShieldsWithoutErrors) {
  testing::internal::CaptureStdout();
  const int code =
      RunVerb(std::vector<std::string>{"raid", "--seed", "3", "--defenders", "Archer"});
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_THAT(line, testing::HasSubstr(R"("seed":3)"));
}

}  // namespace
}  // namespace lab
