#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Runs another program and reads what it prints. No shell is involved: the arguments reach the
/// program as they are, whatever they hold.
namespace engine::ProcessRunner {

struct Result {
  int exitCode = 0;
  std::string output;  ///< Its standard output, whole.
};

/// Runs `program`, found on the search path, with `arguments` in `workingFolder`, and waits for
/// its end. Its standard error is left to ours. Throws `std::system_error` when it cannot be
/// started, and `std::runtime_error` when it does not end normally or its output cannot be read.
Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::filesystem::path& workingFolder);

}  // namespace engine::ProcessRunner
