#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/temporary_folder.h"

namespace test {

/// A program started through the shell, with both its outputs kept. It is ended with this object.
class ChildProcess {
 public:
  explicit ChildProcess(const std::string& command);
  ~ChildProcess();

  /// Where the build has put the program of that name.
  static std::string Built(const std::string& program);

  /// Empty while it runs. A signal that ended it counts as 128 and its number.
  std::optional<int> ExitCode();
  int Wait();
  /// What it has written so far.
  std::string Output() const;

 private:
  void Collect(int options);

  TemporaryFolder folder;
  int id = 0;
  std::optional<int> exitCode;
};

}  // namespace test
