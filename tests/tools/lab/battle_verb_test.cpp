#include <gmock/gmock.h>

#include "lab/verb.h"

namespace lab {
namespace {

// Raiders ashore by a border corner whose way to the last houses once led back and forth
// between two corners: they stood there, and the level never ended.
TEST(BattleVerb, TheRaidersOfALevelThatOnceNeverEndedReachTheHousesAndTheLevelEnds) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = RunVerb(std::vector<std::string>{"battle", "--seed", "795291888", "--level", "5",
                                                    "--player", "idle"});
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_THAT(line, testing::ContainsRegex(R"re("result":"(Won|Wiped|Fled)")re"));
  // The raiders reach the houses themselves: the rule that sends idle raiders home after two
  // minutes must not be what ends this level.
  EXPECT_THAT(log, testing::Not(testing::HasSubstr("withdraw")));
}

}  // namespace
}  // namespace lab
