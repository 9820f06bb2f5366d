// Makes one file call of a program fail, for tools/lab/torture: loaded with LD_PRELOAD, it stands
// in front of the C library's open, read, write, fsync, rename, close and unlink.
//
//   SKERWIND_FAULT_UNDER  only calls on files below this folder count (required)
//   SKERWIND_FAULT_CALL   open, read, write, fsync, rename, close (of a file open for writing)
//                         or unlink
//   SKERWIND_FAULT_AT     the call to fail, counting from 1; 0 only counts
//   SKERWIND_FAULT_ERROR  EIO (unless asked) or ENOSPC; KILL kills the program at that call instead
//   SKERWIND_FAULT_JOURNAL a folder that keeps, before each rename onto a file below the folder,
//                         a copy of what is renamed (NAME.N), and before each unlink of one an
//                         empty NAME.N.gone: every state that the program meant each file to have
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
    if (const char* kept = std::getenv("SKERWIND_FAULT_JOURNAL"); kept && *kept) journal = kept;
  }

  std::string_view folder;
  int target = -1;
  long nth = 0;
  int code = EIO;
  bool kill = false;
  std::string_view journal;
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

std::atomic<long> journalEntries{0};

/// The journal's next entry for the file `path`, with `suffix`; false when there is no journal.
bool JournalEntry(const char* path, const char* suffix, char (&entry)[4096]) {
  const std::string_view journal = Get().journal;
  if (journal.empty() || !Below(path)) return false;
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  const int size = std::snprintf(entry, sizeof entry, "%.*s/%s.%ld%s", int(journal.size()),
                                 journal.data(), name, ++journalEntries, suffix);
  return size > 0 && size < int(sizeof entry);
}

/// Keeps a copy of `from`, which is about to become `to`. The C library's own calls are used, so
/// that none of this is counted or failed.
void JournalRename(const char* from, const char* to) {
  char entry[4096];
  if (!JournalEntry(to, "", entry)) return;
  static const auto open = Next<int (*)(const char*, int, ...)>("open");
  static const auto read = Next<ssize_t (*)(int, void*, size_t)>("read");
  static const auto write = Next<ssize_t (*)(int, const void*, size_t)>("write");
  static const auto close = Next<int (*)(int)>("close");
  const int source = open(from, O_RDONLY | O_CLOEXEC);
  if (source < 0) return;
  const int copy = open(entry, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  char buffer[65536];
  for (ssize_t got; copy >= 0 && (got = read(source, buffer, sizeof buffer)) > 0;) {
    if (write(copy, buffer, static_cast<size_t>(got)) != got) break;
  }
  if (copy >= 0) close(copy);
  close(source);
}

void JournalUnlink(const char* path) {
  char entry[4096];
  if (!JournalEntry(path, ".gone", entry)) return;
  static const auto open = Next<int (*)(const char*, int, ...)>("open");
  static const auto close = Next<int (*)(int)>("close");
  if (const int marker = open(entry, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); marker >= 0)
    close(marker);
}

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
  JournalRename(from, to);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (PathFails(kRename, to)) return -1;
  // The game names its files by their whole paths; a relative one is not kept.
  if (from && from[0] == '/') JournalRename(from, to);
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromFolder, from, toFolder, to);
}

int unlink(const char* path) {
  if (PathFails(kUnlink, path)) return -1;
  JournalUnlink(path);
  static const auto next = Next<int (*)(const char*)>("unlink");
  return next(path);
}

int unlinkat(int folder, const char* path, int flags) {
  if (PathFails(kUnlink, path)) return -1;
  JournalUnlink(path);
  static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
  return next(folder, path, flags);
}

}  // extern "C"
