/*
 * Hands RunVerb argument lists that the battle, islands, map and start verbs cannot use, and
 * checks that each ends with code 2 and writes both its own complaint and the usage to stderr.
 */
#include <gmock/gmock.h>

#include "lab/verb.h"

namespace lab {
namespace {

using testing::HasSubstr;

/// Arguments that cannot be played are refused before anything is played, with the usage.
TEST(LabArguments, WhatCannotBeUsedIsRefusedBeforeAnythingRuns) {
  // Levels count from 0, so a last level of 48 means 49 levels. The empty name between two commas
  // is looked up like the others and refused, not skipped.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"battle", "--level", "-3"}, "the level must be 0 or more"},
      {{"battle", "--seed", "795291888", "--level", "9999"},
       "the campaign of seed 795291888 has levels 0 to 48, and no level 9999"},
      {{"battle", "--seed", "1", "--count", "2", "--level", "49"}, "of seed 1 has levels 0 to"},
      {{"islands", "--tiles", "Nope"}, "no tile set is called 'Nope'; known are Meadow, "},
      {{"islands", "--tiles", "Meadow,,Heath"}, "no tile set is called ''"},
      {{"map", "--player", "clever"}, "the player is bot, idle or random"},
      {{"map", "--turns", "-1"}, "the turns must be 0 or more"},
      {{"start", "--slot", "1"}, "unknown option '--slot'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // Reading the captured text also ends the capture, so each case starts a new one.
    testing::internal::CaptureStderr();
    const int code = RunVerb(c.arguments);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_THAT(said, HasSubstr(c.error));
    EXPECT_THAT(said, HasSubstr("usage: skerwind-lab"));
  }
}

}  // namespace
}  // namespace lab
