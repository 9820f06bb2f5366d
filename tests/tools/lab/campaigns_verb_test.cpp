/*
 * Runs the campaigns verb in process, first with arguments it must refuse and then with a full set
 * that leaves save files and a picture. What it prints is captured and searched for fragments, and
 * the files are looked up in a temporary folder.
 */
#include <gmock/gmock.h>

#include "engine/gfx/image.h"
#include "lab/verb.h"
#include "support/temporary_folder.h"

namespace lab {
namespace {

using testing::HasSubstr;

// Puts the verb's name in front, so that a test lists only the options.
int Campaigns(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "campaigns");
  return RunVerb(arguments);
}

TEST(CampaignsVerb, RefusesArgumentsThatItCannotUse) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{}, "needs a --seed"},
      {{"--seed", "x"}, "whole number"},
      {{"--seed", "1", "--count", "0"}, "at least 1"},
      {{"--seed", "1", "--difficulty", "brutal"}, "no difficulty 'brutal'"},
      {{"--seed", "1", "--fast"}, "needs a value"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    const int code = Campaigns(c.arguments);
    const std::string said = testing::internal::GetCapturedStderr();
    // The complaint tells the cases apart; the code only has to differ from 0.
    EXPECT_NE(code, 0) << c.error;
    EXPECT_THAT(said, HasSubstr(c.error));
  }
}

TEST(CampaignsVerb, LeavesSaveFilesAndASheet) {
  const test::TemporaryFolder folder;
  const auto sheet = folder.Path() / "sheet.png";
  testing::internal::CaptureStdout();
  // 4294967295 has all 32 bits set, which reads as -1 when signed; one more gives 0 for the second
  // campaign.
  const int code = Campaigns({"--seed", "4294967295", "--count", "2", "--difficulty", "easy",
                              "--save", folder.Path().string(), "--sheet", sheet.string()});
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  // The seeds wrap round past the last 32-bit one.
  EXPECT_THAT(printed, HasSubstr(R"({"seed":-1,"difficulty":"easy")"));
  EXPECT_THAT(printed, HasSubstr(R"({"seed":0,)"));
  EXPECT_THAT(printed, HasSubstr(R"("endReachable":true)"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "campaign-1"));
  // Loading the sheet shows that it is a readable PNG and not just a file that exists.
  EXPECT_GT(engine::Image::LoadPng(sheet).width, 100);
}

}  // namespace
}  // namespace lab
