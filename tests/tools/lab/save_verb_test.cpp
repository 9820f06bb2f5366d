/*
 * Runs the lab's `save` verb on files and checks its exit code, its output and its complaints. The
 * tests reach the verb through PrintSave and compare what it caught on both streams. Golden files
 * stand for good input; a temporary folder takes the broken ones, and the chains of records that
 * ChainOf writes byte by byte. A refusal has to give code 1, a reason on the error stream and
 * nothing on the other.
 */
#include <gmock/gmock.h>
#include <yaml-cpp/yaml.h>

#include "engine/host/file_system.h"
#include "engine/serial/serializer.h"
#include "game/campaign/level_state.h"
#include "game/profile/records/campaign_save_meta.h"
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

// GoogleTest allows one capture per stream at a time, so both begin and end within this call and
// the next call can start afresh.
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
  // The heroes print as the stored list, a count beside an array, so the count comes from `_size`
  // and not from the array's length.
  EXPECT_EQ(campaign["heroes"]["_size"].as<int>(), 2);
  EXPECT_EQ(campaign["heroes"]["_items"][0]["voiceName"].as<std::string>(), "Deep");
  EXPECT_EQ(campaign["saveTimeStamp"].as<std::string>().substr(0, 4), "2026");
}

TEST(LabSave, SaysWhyItCannotPrintAFile) {
  test::TemporaryFolder folder;
  const auto cut = *engine::FileSystem::Read(kGolden / "campaign-2.meta");
  // The golden file must hold more than 200 bytes, or the range would cut nothing off or run past
  // its end.
  engine::FileSystem::Replace(folder.Path() / "cut", {cut.begin(), cut.begin() + 200});
  // A whole stream with the wrong class at its root, so this refusal comes from the class and not
  // from damage.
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

/// A header record whose one member refers to another record of its class, and so on for
/// `links` records: a chain that a reader of the format follows one link at a time.
engine::Bytes ChainOf(int links) {
  engine::Bytes bytes;
  const auto put = [&](std::initializer_list<int> values) {
    for (int value : values) bytes.push_back(static_cast<uint8_t>(value));
  };
  // Low byte first: 1000 becomes e8 03 00 00, and -1 becomes four ff.
  const auto putInt = [&](int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) put({(value >> shift) & 0xff});
  };
  const auto putText = [&](const std::string& text) {
    put({static_cast<int>(text.size())});
    for (char c : text) put({c});
  };
  const std::string name = engine::ClassOf<skerwind::CampaignSaveMeta>().storedName;
  put({0x00});  // Header: root 1, no header record, version 1.0.
  putInt(1), putInt(-1), putInt(1), putInt(0);
  put({0x0c}), putInt(1000), putText("Game");
  put({0x05}), putInt(1), putText(name), putInt(1), putText("next");  // The class and its member,
  put({0x04}), putText(name), putInt(1000), putInt(1000);             // a record of that class.
  put({0x09}), putInt(2);
  // Record 1 carried the class description and the later ones point back to it, which keeps them
  // at 14 bytes or fewer. The last names no successor: ChainOf(10) stops at id 10 rather than
  // refer to an 11 that is never written. `links` must be at least 2, since record 1 refers to
  // record 2 regardless.
  for (int id = 2; id <= links; ++id) {
    put({0x01}), putInt(id), putInt(1);  // Another record of the same class.
    if (id < links) {
      put({0x09}), putInt(id + 1);
    } else {
      put({0x0a});
    }
  }
  put({0x0b});
  return bytes;
}

TEST(LabSave, RefusesAChainOfRecordsTooLongToFollowAndPrintsAShortOne) {
  test::TemporaryFolder folder;
  engine::FileSystem::Replace(folder.Path() / "short", ChainOf(10));
  engine::FileSystem::Replace(folder.Path() / "long", ChainOf(300'000));

  const Printed shortChain = PrintSave(folder.Path() / "short");
  EXPECT_EQ(shortChain.code, 0) << shortChain.err;
  EXPECT_TRUE(YAML::Load(shortChain.out)["next"]["next"]["$class"].IsScalar());

  const Printed longChain = PrintSave(folder.Path() / "long");
  EXPECT_EQ(longChain.code, 1);
  EXPECT_THAT(longChain.out, IsEmpty());
  EXPECT_THAT(longChain.err, HasSubstr("deeper than"));
}

}  // namespace
}  // namespace lab
