/*
 * Runs the raidplan and portraits verbs in process and checks the JSON lines they print and the
 * pictures they write. RunPrinting splits the captured output into lines, so a test can address
 * one wave or character by its index and find the summary on the last line.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "engine/gfx/image.h"
#include "lab/verb.h"
#include "support/temporary_folder.h"

namespace lab {
namespace {

using testing::HasSubstr;

struct Ran {
  int code;
  std::vector<std::string> lines;
};

// A line break at the very end adds no empty line, so the number of lines can be checked exactly.
Ran RunPrinting(const std::vector<std::string>& arguments) {
  testing::internal::CaptureStdout();
  const int code = RunVerb(arguments);
  std::istringstream printed(testing::internal::GetCapturedStdout());
  Ran ran{code, {}};
  for (std::string line; std::getline(printed, line);) ran.lines.push_back(line);
  return ran;
}

TEST(RaidPlanVerb, PrintsEachWavesExportAndTheRaidAndShootsTheGuides) {
  const ::test::TemporaryFolder folder;
  const std::string shot = (folder.Path() / "board.png").string();
  const Ran ran = RunPrinting({"raidplan", "--select", "Wave 224", "--shot", shot});
  EXPECT_EQ(ran.code, 0);
  // Three waves and the summary. The check is an ASSERT because the lines are indexed below.
  ASSERT_EQ(ran.lines.size(), 4u);
  for (int wave = 0; wave < 3; ++wave) {
    // Doubled braces stand for one brace in the format, so index 0 looks for {"wave":1, in the
    // first line.
    EXPECT_THAT(ran.lines[wave], HasSubstr(fmt::format(R"({{"wave":{},)", wave + 1)));
    EXPECT_THAT(ran.lines[wave], HasSubstr(R"("valid":1)"));
  }
  EXPECT_THAT(ran.lines[1], HasSubstr(R"("name":"Wave 224")"));
  EXPECT_THAT(ran.lines[3], HasSubstr(R"({"waves":3,"bounty":754,)"));
  EXPECT_THAT(ran.lines[3], HasSubstr(R"("selected":"Wave 224")"));
  const engine::Image picture = engine::Image::LoadPng(shot);
  EXPECT_EQ(picture.width, 2560);
  EXPECT_EQ(picture.height, 1440);

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunVerb(std::vector<std::string>{"raidplan", "--select", "Wave 0"}), 2);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("no token named 'Wave 0'"));
}

TEST(PortraitsVerb, ASeedGivesTheSameHundredCharactersEveryTime) {
  const ::test::TemporaryFolder folder;
  const std::string sheet = (folder.Path() / "sheet.png").string();
  const Ran first = RunPrinting({"portraits", "--seed", "4", "--sheet", sheet});
  EXPECT_EQ(first.code, 0);
  // A hundred characters, numbered 0 to 99, and the summary at index 100.
  ASSERT_EQ(first.lines.size(), 101u);
  EXPECT_THAT(first.lines[99], HasSubstr(R"({"character":99,)"));
  EXPECT_THAT(first.lines[99], HasSubstr(R"("x":297,)"));
  EXPECT_THAT(first.lines[100], HasSubstr(R"("characters":100,"bases":6)"));
  const engine::Image picture = engine::Image::LoadPng(sheet);
  EXPECT_EQ(picture.width, 2400);
  EXPECT_EQ(picture.height, 200 * 11);  // the bases, then ten strips of ten
  // Whole lines are compared, so a change in any printed value between two runs of one seed shows
  // here.
  EXPECT_EQ(RunPrinting({"portraits", "--seed", "4", "--sheet", sheet}).lines, first.lines);
  EXPECT_NE(RunPrinting({"portraits", "--seed", "5", "--sheet", sheet}).lines, first.lines);
}

}  // namespace
}  // namespace lab
