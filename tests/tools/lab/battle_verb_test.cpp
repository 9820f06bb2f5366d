#include <gmock/gmock.h>

#include "lab/verb.h"

namespace lab {
namespace {

// Raiders ashore by a border corner whose way to the last houses once led back and forth
// between two corners: they stood there, and the level never ended.
TEST(BattleVerb, TheRaidersOfALevelThatOnceNeverEndedReachTheHousesAndTheLevelEnds) {
  testing::internal::CaptureStdout();
  const int code = RunVerb(std::vector<std::string>{"battle", "--seed", "795291888", "--level", "5",
                                                    "--player", "idle"});
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_THAT(line, testing::ContainsRegex(R"re("result":"(Won|Wiped|Fled)")re"));
}

}  // namespace
}  // namespace lab
