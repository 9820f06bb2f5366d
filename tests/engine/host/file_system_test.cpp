#include "engine/host/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FileSystem, ReplacesAndRemovesFilesAndLeavesNothingElse) {
  const test::TemporaryFolder folder;
  const fs::path file = folder.Path() / "a/b";
  EXPECT_EQ(FileSystem::Read(file), std::nullopt);
  FileSystem::Remove(file);

  FileSystem::Replace(file, Bytes{1, 2, 3});
  std::ofstream(folder.Path() / "a/b.tmp") << "left by a crash";
  FileSystem::Replace(file, Bytes{4});
  EXPECT_EQ(FileSystem::Read(file), Bytes{4});

  FileSystem::Remove(file);
  EXPECT_TRUE(fs::is_empty(folder.Path() / "a"));
}

TEST(FileSystem, RefusesWhatIsNoFileOfAReadableSize) {
  const test::TemporaryFolder folder;
  fs::create_directory(folder.Path() / "folder");
  ASSERT_EQ(mkfifo((folder.Path() / "pipe").c_str(), 0600), 0);
  fs::create_symlink("loop", folder.Path() / "loop");
  FileSystem::Replace(folder.Path() / "huge", {});
  fs::resize_file(folder.Path() / "huge", 1ull << 31);

  for (const char* name : {"folder", "pipe", "loop", "huge"}) {
    EXPECT_THROW(FileSystem::Read(folder.Path() / name), std::system_error) << name;
  }
}

}  // namespace
}  // namespace engine
