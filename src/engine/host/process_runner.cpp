/*
 * Starts a child with its standard output tied to a pipe, reads the pipe to its end, then collects
 * the exit status. Reading comes before waiting because a child that fills the pipe would block
 * and never end.
 */
#include "engine/host/process_runner.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace engine::ProcessRunner {
namespace {

/// Closes a descriptor when it goes out of scope.
struct Descriptor {
  ~Descriptor() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    // Marks it closed, so the destructor does not close a number that may since belong to another
    // file.
    fd = -1;
  }
  int fd = -1;
};

std::system_error Failure(int code, const std::string& what) {
  return std::system_error(code, std::generic_category(), what);
}

}  // namespace

Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::filesystem::path& workingFolder) {
  int ends[2];
  // Close-on-exec keeps both ends out of the new program; the copy made by dup2 below does not
  // inherit the flag and stays open.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure(errno, "cannot make a pipe for " + program);
  Descriptor readEnd{ends[0]}, writeEnd{ends[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
  const std::string folder = workingFolder.string();
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned =
      ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error code instead of setting errno.
  if (spawned != 0) throw Failure(spawned, "cannot start " + program);
  // While our copy of the write end is open, the read below would never see the end of the output.
  writeEnd.Close();

  Result result;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(readEnd.fd, buffer, sizeof buffer);
    if (got > 0) {
      result.output.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::waitpid(child, nullptr, 0);
      throw Failure(error, "cannot read the output of " + program);
    }
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(errno, "cannot wait for " + program);
  }
  // False when a signal ended the child, which then has no exit code.
  if (!WIFEXITED(status)) throw std::runtime_error(fmt::format("{} did not end normally", program));
  result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace engine::ProcessRunner
