// Makes one file call of a program fail, for tools/lab/torture: loaded with LD_PRELOAD, it stands
// in front of the C library's open, read, write, fsync, rename, close and unlink.
//
//   SKERWIND_FAULT_UNDER  only calls on files below this folder count (required)
//   SKERWIND_FAULT_CALL   open, read, write, fsync, rename, close (of a file open for writing)
//                         or unlink
//   SKERWIND_FAULT_AT     the call to fail, counting from 1; 0 only counts
//   SKERWIND_FAULT_ERROR  EIO (unless asked) or ENOSPC; KILL kills the program at that call instead
//
// It says on the standard error which call it failed, and at the end how many of each kind it
// saw below the folder, so that a count run tells the torture how many cases there are.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

enum Call { kOpen, kRead, kWrite, kSync, kRename, kClose, kUnlink, kCalls };
constexpr std::array<const char*, kCalls> kNames{"open",   "read",  "write", "fsync",
                                                 "rename", "close", "unlink"};

struct Settings {
  Settings() {
    const char* under = std::getenv("SKERWIND_FAULT_UNDER");
    if (!under || !*under) return;
    folder = under;
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    const char* call = std::getenv("SKERWIND_FAULT_CALL");
    for (int kind = 0; call && kind < kCalls; ++kind) {
      if (std::strcmp(call, kNames[kind]) == 0) target = kind;
    }
    if (const char* at = std::getenv("SKERWIND_FAULT_AT")) nth = std::strtol(at, nullptr, 10);
    const char* error = std::getenv("SKERWIND_FAULT_ERROR");
    code = error && std::strcmp(error, "ENOSPC") == 0 ? ENOSPC : EIO;
    kill = error && std::strcmp(error, "KILL") == 0;
  }

  std::string_view folder;
  int target = -1;
  long nth = 0;
  int code = EIO;
  bool kill = false;
};

const Settings& Get() {
  static const Settings settings;
  return settings;
}

std::array<std::atomic<long>, kCalls> seen{};
std::atomic<bool> failed{false};

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Say(const char* text, size_t size) {
  static const auto write = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (write) write(STDERR_FILENO, text, size);
}

bool Below(const char* path) {
  const std::string_view folder = Get().folder;
  if (folder.empty() || !path) return false;
  const std::string_view file(path);
  return file.starts_with(folder) && (file.size() == folder.size() || file[folder.size()] == '/');
}

/// The file that a descriptor is open on, as the kernel names it.
bool DescriptorBelow(int descriptor, char (&path)[4096]) {
  if (Get().folder.empty()) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  const ssize_t size = readlink(link, path, sizeof path - 1);
  if (size <= 0) return false;
  path[size] = 0;
  return Below(path);
}

/// Counts a call on `path` and says whether it is the one to fail; if so, sets errno.
bool Fails(Call kind, const char* path) {
  const Settings& settings = Get();
  const long count = ++seen[kind];
  if (kind != settings.target || count != settings.nth) return false;
  failed = true;
  char line[4300];
  if (settings.kill) {
    const int size = std::snprintf(line, sizeof line, "faults: killed at %s number %ld, of %s\n",
                                   kNames[kind], count, path);
    Say(line, static_cast<size_t>(std::min<int>(size, sizeof line - 1)));
    ::kill(getpid(), SIGKILL);
  }
  const int size =
      std::snprintf(line, sizeof line, "faults: failed %s number %ld, of %s, with %s\n",
                    kNames[kind], count, path, settings.code == ENOSPC ? "ENOSPC" : "EIO");
  Say(line, static_cast<size_t>(std::min<int>(size, sizeof line - 1)));
  errno = settings.code;
  return true;
}

bool PathFails(Call kind, const char* path) { return Below(path) && Fails(kind, path); }

bool DescriptorFails(Call kind, int descriptor) {
  const Settings& settings = Get();
  // Only the descriptors of the kind asked for are looked up, or every log line would be.
  if (settings.folder.empty() || (settings.target != kind && settings.nth != 0)) return false;
  // Only a close after writing can lose what was written; one after reading has nothing to lose.
  if (kind == kClose && (fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_RDONLY) return false;
  char path[4096];
  return DescriptorBelow(descriptor, path) && Fails(kind, path);
}

/// Prints the counts as the program ends.
struct Report {
  ~Report() {
    if (Get().folder.empty()) return;
    char line[256];
    int size = std::snprintf(line, sizeof line, "faults: seen");
    for (int kind = 0; kind < kCalls; ++kind) {
      size += std::snprintf(line + size, sizeof line - size, " %s=%ld", kNames[kind],
                            seen[kind].load());
    }
    size +=
        std::snprintf(line + size, sizeof line - size, "%s\n", failed ? "" : " (nothing failed)");
    Say(line, static_cast<size_t>(size));
  }
} report;

/// An open of `path` by the C library's function `name`, with the mode that follows `flags` when
/// they create a file. Opens are few, so the function is looked up each time.
template <class... Folder>
int OpenPath(const char* name, const char* path, int flags, va_list& rest, Folder... folder) {
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(rest, int)) : 0;
  // A path relative to a folder descriptor counts only when it lies below the folder as written;
  // the game names its files by their whole paths.
  if (PathFails(kOpen, path)) return -1;
  using Open = int (*)(Folder..., const char*, int, ...);
  return Next<Open>(name)(folder..., path, flags, mode);
}

}  // namespace

extern "C" {

#define SKERWIND_OPEN(name, ...)                                                   \
  va_list rest;                                                                    \
  va_start(rest, flags);                                                           \
  const int result = OpenPath(name, path, flags, rest __VA_OPT__(, ) __VA_ARGS__); \
  va_end(rest);                                                                    \
  return result

int open(const char* path, int flags, ...) { SKERWIND_OPEN("open"); }
int open64(const char* path, int flags, ...) { SKERWIND_OPEN("open64"); }
int openat(int folder, const char* path, int flags, ...) { SKERWIND_OPEN("openat", folder); }
int openat64(int folder, const char* path, int flags, ...) { SKERWIND_OPEN("openat64", folder); }

ssize_t read(int descriptor, void* buffer, size_t size) {
  if (DescriptorFails(kRead, descriptor)) return -1;
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  return next(descriptor, buffer, size);
}

ssize_t write(int descriptor, const void* buffer, size_t size) {
  if (descriptor != STDERR_FILENO && descriptor != STDOUT_FILENO &&
      DescriptorFails(kWrite, descriptor))
    return -1;
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(descriptor, buffer, size);
}

int fsync(int descriptor) {
  if (DescriptorFails(kSync, descriptor)) return -1;
  static const auto next = Next<int (*)(int)>("fsync");
  return next(descriptor);
}

int fdatasync(int descriptor) {
  if (DescriptorFails(kSync, descriptor)) return -1;
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(descriptor);
}

int close(int descriptor) {
  static const auto next = Next<int (*)(int)>("close");
  // A close that fails still lets the descriptor go, as the kernel's does.
  if (DescriptorFails(kClose, descriptor)) {
    const int error = errno;
    next(descriptor);
    errno = error;
    return -1;
  }
  return next(descriptor);
}

int rename(const char* from, const char* to) {
  if (PathFails(kRename, to)) return -1;
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (PathFails(kRename, to)) return -1;
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromFolder, from, toFolder, to);
}

int unlink(const char* path) {
  if (PathFails(kUnlink, path)) return -1;
  static const auto next = Next<int (*)(const char*)>("unlink");
  return next(path);
}

int unlinkat(int folder, const char* path, int flags) {
  if (PathFails(kUnlink, path)) return -1;
  static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
  return next(folder, path, flags);
}

}  // extern "C"
