#include <gmock/gmock.h>
#include <yaml-cpp/yaml.h>

#include "engine/host/file_system.h"
#include "engine/serial/serializer.h"
#include "game/campaign/level_state.h"
#include "lab/verb.h"
#include "support/temporary_folder.h"

namespace lab {
namespace {

using namespace testing;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

const std::filesystem::path kGolden =
    std::filesystem::path(SKERWIND_TESTS_DIR) / "game/profile/golden";

struct Printed {
  int code;
  std::string out;
  std::string err;
};

Printed PrintSave(const std::filesystem::path& file) {
  CaptureStdout();
  CaptureStderr();
  const std::vector<std::string> arguments{"save", file.string()};
  const int code = RunVerb(arguments);
  std::fflush(stdout);
  std::fflush(stderr);
  return {code, GetCapturedStdout(), GetCapturedStderr()};
}

TEST(LabSave, PrintsEachOfTheGamesFilesAsJson) {
  for (const char* file :
       {"user", "settings", "control map - 0", "campaign-2", "campaign-2.meta"}) {
    SCOPED_TRACE(file);
    const Printed printed = PrintSave(kGolden / file);
    EXPECT_EQ(printed.code, 0);
    EXPECT_THAT(printed.err, IsEmpty());
    // JSON is YAML too.
    const YAML::Node root = YAML::Load(printed.out);
    EXPECT_TRUE(root["$class"].IsScalar());
  }
  const YAML::Node campaign = YAML::Load(PrintSave(kGolden / "campaign-2").out);
  EXPECT_EQ(campaign["seed"].as<int>(), 1234);
  EXPECT_EQ(campaign["heroes"]["_size"].as<int>(), 2);
  EXPECT_EQ(campaign["heroes"]["_items"][0]["voiceName"].as<std::string>(), "Deep");
  EXPECT_EQ(campaign["saveTimeStamp"].as<std::string>().substr(0, 4), "2026");
}

TEST(LabSave, SaysWhyItCannotPrintAFile) {
  test::TemporaryFolder folder;
  const auto cut = *engine::FileSystem::Read(kGolden / "campaign-2.meta");
  engine::FileSystem::Replace(folder.Path() / "cut", {cut.begin(), cut.begin() + 200});
  skerwind::LevelState level;
  engine::FileSystem::Replace(folder.Path() / "level", engine::Serialize(level));

  const std::map<std::string, std::string> reasons{{"missing", "no such file"},
                                                   {"cut", "not a whole object stream"},
                                                   {"level", "none of the game's files"}};
  for (const auto& [file, reason] : reasons) {
    SCOPED_TRACE(file);
    const Printed printed = PrintSave(folder.Path() / file);
    EXPECT_EQ(printed.code, 1);
    EXPECT_THAT(printed.out, IsEmpty());
    EXPECT_THAT(printed.err, HasSubstr(reason));
  }
}

}  // namespace
}  // namespace lab
