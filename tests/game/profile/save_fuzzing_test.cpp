/*
 * Feeds the regular files of the golden and corpus folders to ReadAsEverySave and expects that no
 * exception escapes.
 */
#include "save_fuzzing.h"
#include "engine/host/file_system.h"
#include "profile_test.h"

namespace skerwind {
namespace {

class SaveFuzzing : public ProfileTest {};

TEST_F(SaveFuzzing, TheGamesFilesAndTheFuzzersFindsAreReadOrRefusedWithoutHarm) {
  int files = 0;
  for (const char* folder : {"golden", "corpus"}) {
    const auto path = std::filesystem::path(SKERWIND_TESTS_DIR) / "game/profile" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (!entry.is_regular_file()) continue;
      const Bytes bytes = FileSystem::Read(entry).value();
      EXPECT_NO_THROW(ReadAsEverySave(bytes)) << entry;
      ++files;
    }
  }
  TakeErrors();
  // The lower bound keeps the test from passing on empty folders, where the loop would check
  // nothing.
  EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace skerwind
