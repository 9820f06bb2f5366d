#include <gmock/gmock.h>

#include "engine/host/file_system.h"
#include "lab/verb.h"
#include "support/temporary_folder.h"

namespace lab {
namespace {

// The start settles once a level waits for its squads, whether it begins a campaign or goes on
// with the one of a seed, and a refused file is read out to the player on the way.
TEST(StartVerb, SettlesWhereAPlayerWouldBeginAndReadsOutWhatTheStartTells) {
  const test::TemporaryFolder folder;
  const std::string data = folder.Path().string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunVerb(std::vector<std::string>{"start", "--data-dir", data, "--seed", "4"}), 0);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr(R"("slot":0,"seed":4)"));

  engine::FileSystem::Replace(folder.Path() / "Saves/control map - 0", engine::Bytes{'h', 'i'});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunVerb(std::vector<std::string>{"start", "--data-dir", data}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("The player reads: The game could not load 'control map - 0'."));
}

}  // namespace
}  // namespace lab
