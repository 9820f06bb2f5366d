/*
 * Checks reading, replacing and removing whole files against a real file system. Each test works
 * in a temporary folder of its own, so the tests share no files. Two of them plant leftovers
 * beside the target and then look at what the folder still holds, because a write has to clear
 * away its own temporary files and nothing else.
 */
#include "engine/host/file_system.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FileSystem, ReplacesAndRemovesFilesAndLeavesNothingElse) {
  const test::TemporaryFolder folder;
  const fs::path file = folder.Path() / "a/b";
  // A missing file, here with its parent folder missing too, reads as nullopt, and removing it is
  // no error.
  EXPECT_EQ(FileSystem::Read(file), std::nullopt);
  FileSystem::Remove(file);

  FileSystem::Replace(file, Bytes{1, 2, 3});
  std::ofstream(folder.Path() / "a/b.tmp") << "left by a crash";
  FileSystem::Replace(file, Bytes{4});
  EXPECT_EQ(FileSystem::Read(file), Bytes{4});

  FileSystem::Remove(file);
  EXPECT_TRUE(fs::is_empty(folder.Path() / "a"));
}

TEST(FileSystem, ANameThatIsTakenBlocksNoWriteAndOnlyLeftoverFilesGo) {
  const test::TemporaryFolder folder;
  const fs::path file = folder.Path() / "user";
  // Folders and links of the names that writes use, and a leftover of a stopped write.
  for (const char* name : {"user.tmp", "user.0123456789abcdef.tmp"})
    fs::create_directory(folder.Path() / name);
  // The target does not exist, so a check that follows links would take this name for a free one.
  fs::create_symlink("elsewhere", folder.Path() / "user.00000000000000ff.tmp");
  std::ofstream(folder.Path() / "user.fedcba9876543210.tmp") << "left by a crash";
  std::ofstream(folder.Path() / "user.meta.tmp") << "another file's";

  for (uint8_t round = 1; round <= 3; ++round) {
    FileSystem::Replace(file, Bytes{round});
    EXPECT_EQ(FileSystem::Read(file), Bytes{round});
  }
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
    left.push_back(entry.path().filename());
  EXPECT_THAT(left, testing::UnorderedElementsAre("user", "user.tmp", "user.0123456789abcdef.tmp",
                                                  "user.00000000000000ff.tmp", "user.meta.tmp"));
}

TEST(FileSystem, RefusesWhatIsNoFileOfAReadableSize) {
  const test::TemporaryFolder folder;
  fs::create_directory(folder.Path() / "folder");
  // Opening a pipe for reading normally waits for a writer, so Read has to refuse it without
  // blocking, or the test would hang.
  ASSERT_EQ(mkfifo((folder.Path() / "pipe").c_str(), 0600), 0);
  fs::create_symlink("loop", folder.Path() / "loop");
  FileSystem::Replace(folder.Path() / "huge", {});
  // This is 2147483648 bytes, one more than a signed 32-bit size can hold.
  fs::resize_file(folder.Path() / "huge", 1ull << 31);

  for (const char* name : {"folder", "pipe", "loop", "huge"}) {
    EXPECT_THROW(FileSystem::Read(folder.Path() / name), std::system_error) << name;
  }
}

}  // namespace
}  // namespace engine
