/*
 * Makes a uniquely named folder under the system's temporary path and removes it with its
 * contents.
 */
#include "support/temporary_folder.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace test {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "skerwind-test-XXXXXX";
  // mkdtemp writes the final name over the X's in `pattern` itself.
  if (!mkdtemp(pattern.data())) engine::Fail("cannot create '{}'", pattern);
  path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace test
