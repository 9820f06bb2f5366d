#include <gmock/gmock.h>

#include "lab/verb.h"

namespace lab {
namespace {

// From the main menu to the map and through one turn, with the pointer alone: the first level
// fought, the turn ended with its button, and an island picked and fought after it.
TEST(MapVerb, ACampaignBegunFromTheMenuIsPlayedOnItsMapThroughATurn) {
  testing::internal::CaptureStdout();
  const int code =
      RunVerb(std::vector<std::string>{"map", "--seed", "3", "--turns", "1", "--player", "idle"});
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_THAT(line, testing::ContainsRegex(R"re("turns":1,"levelsPlayed":2,)re"));
  EXPECT_THAT(line, testing::ContainsRegex(R"re("result":"(None|AllDead)")re"));
}

}  // namespace
}  // namespace lab
