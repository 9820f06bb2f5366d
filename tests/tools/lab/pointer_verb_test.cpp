#include <gmock/gmock.h>

#include "lab/verb.h"

namespace lab {
namespace {

using testing::HasSubstr;

int Pointer(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pointer");
  return RunVerb(arguments);
}
using testing::Not;

// The whole road of a click: the window's mouse events, the full-screen receiver, the cursor
// manager, the navigator, the real squad selector and the squad mover on a built island.
TEST(PointerVerb, SelectsAndSendsASquadWithTheRealMouse) {
  testing::internal::CaptureStdout();
  const int code = Pointer({"--seed", "2"});
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << said;
  EXPECT_THAT(said,
              HasSubstr("\"check\":\"a right click on the spot orders it there\",\"ok\":true"));
  EXPECT_THAT(said, Not(HasSubstr("\"ok\":false")));
}

TEST(PointerVerb, RefusesWhatItCannotUse) {
  testing::internal::CaptureStderr();
  EXPECT_NE(Pointer({"--seed", "x"}), 0);
  EXPECT_NE(Pointer({"--fast", "1"}), 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("unknown option '--fast'"));
}

}  // namespace
}  // namespace lab
