/*
 * Runs a shell command as a child and keeps its output in a file in a temporary folder. Both ways
 * of asking for the exit code go through `Collect`, which reaps the child once and remembers the
 * result.
 */
#include "support/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace test {
namespace {

constexpr int kSignalExitCodes = 128;

}  // namespace

ChildProcess::ChildProcess(const std::string& command) {
  // `exec` puts the program in the shell's place, so `id` is the program's own and SIGTERM reaches
  // it directly.
  const std::string line =
      fmt::format("exec {} >'{}' 2>&1", command, (folder.Path() / "output").string());
  const char* arguments[] = {"sh", "-c", line.c_str(), nullptr};
  if (posix_spawnp(&id, "sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
    throw std::runtime_error("cannot start " + command);
  }
}

ChildProcess::~ChildProcess() {
  if (ExitCode()) return;
  kill(id, SIGTERM);
  Wait();
}

std::string ChildProcess::Built(const std::string& program) {
  const auto path = std::filesystem::read_symlink("/proc/self/exe").replace_filename(program);
  return fmt::format("'{}'", path.string());
}

void ChildProcess::Collect(int options) {
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child runs, and the code stays empty.
  if (exitCode || waitpid(id, &status, options) != id) return;
  // Ended by SIGTERM, which is 15, it gives 143.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitCodes + WTERMSIG(status);
}

std::optional<int> ChildProcess::ExitCode() {
  Collect(WNOHANG);
  return exitCode;
}

int ChildProcess::Wait() {
  Collect(0);
  return exitCode.value();
}

std::string ChildProcess::Output() const {
  std::ostringstream text;
  text << std::ifstream(folder.Path() / "output").rdbuf();
  return text.str();
}

}  // namespace test
