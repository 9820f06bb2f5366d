#include "engine/host/file_system.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

namespace engine::FileSystem {
namespace {

using Path = std::filesystem::path;

constexpr off_t kMaxFileSize = std::numeric_limits<int32_t>::max();
constexpr mode_t kFileMode = 0666;
constexpr const char* kFolderName = "skerwind";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kRandomDigits = 16;
/// Names are drawn at random, so a second one taken means that the folder is full of strangers.
constexpr int kMostNameAttempts = 8;

std::mutex settingsLock;
Path chosenFolder;
FaultInjector faultInjector;

int InjectedError(Step step, const Path& path) {
  std::unique_lock lock(settingsLock);
  const FaultInjector injector = faultInjector;
  lock.unlock();
  return injector ? injector(step, path) : 0;
}

/// Makes a system call, again if a signal interrupts it. Gives -1 and sets `errno` on failure.
template <class Call>
ssize_t Attempt(Step step, const Path& path, Call call) {
  if (const int error = InjectedError(step, path)) {
    errno = error;
    return -1;
  }
  ssize_t result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

[[noreturn]] void Throw(int error, std::string_view action, const Path& path) {
  throw std::system_error(error, std::generic_category(),
                          fmt::format("cannot {} '{}'", action, path.string()));
}

/// A folder on the way that is a plain file is no missing file: the player would see a fresh
/// profile.
bool MeansMissing(int error) { return error == ENOENT; }

/// An open file or folder.
class Handle {
 public:
  /// Throws unless the file could be opened or is merely missing.
  Handle(Path file, int flags) : path(std::move(file)) {
    descriptor =
        Attempt(Step::Open, path, [&] { return open(path.c_str(), flags | O_CLOEXEC, kFileMode); });
    if (descriptor < 0 && (!MeansMissing(errno) || (flags & (O_CREAT | O_DIRECTORY)))) {
      Throw(errno, "open", path);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (descriptor >= 0) close(descriptor);
  }

  bool Exists() const { return descriptor >= 0; }

  Bytes ReadAll() {
    struct stat status;
    if (fstat(descriptor, &status) != 0) Throw(errno, "examine", path);
    if (!S_ISREG(status.st_mode)) Throw(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, "read", path);
    if (status.st_size > kMaxFileSize) Throw(EFBIG, "read", path);
    Bytes bytes(status.st_size);
    for (std::span rest(bytes); !rest.empty();) {
      const ssize_t count =
          Attempt(Step::Read, path, [&] { return read(descriptor, rest.data(), rest.size()); });
      if (count <= 0) Throw(count < 0 ? errno : EIO, "read", path);
      rest = rest.subspan(count);
    }
    return bytes;
  }

  void WriteAll(ByteSpan rest) {
    while (!rest.empty()) {
      const ssize_t count =
          Attempt(Step::Write, path, [&] { return write(descriptor, rest.data(), rest.size()); });
      if (count <= 0) Throw(count < 0 ? errno : EIO, "write", path);
      rest = rest.subspan(count);
    }
  }

  void Sync() {
    // Some file systems cannot sync a folder, and say so with EINVAL.
    if (Attempt(Step::Sync, path, [&] { return fsync(descriptor); }) < 0 && errno != EINVAL) {
      Throw(errno, "sync", path);
    }
  }

  /// Network file systems report a failed write as late as this.
  void Close() {
    int error = InjectedError(Step::Close, path);
    if (close(std::exchange(descriptor, -1)) != 0 && errno != EINTR) error = errno;
    if (error) Throw(error, "close", path);
  }

  /// Waits for other holders. Where the file system has no locks, the caller goes on without.
  void Lock() { flock(descriptor, LOCK_EX); }

 private:
  Path path;
  int descriptor;
};

void CreateFolder(const Path& folder) {
  std::error_code error(InjectedError(Step::CreateFolder, folder), std::generic_category());
  if (!error) std::filesystem::create_directories(folder, error);
  if (error) Throw(error.value(), "create", folder);
}

Path FolderOf(const Path& file) { return std::filesystem::absolute(file).parent_path(); }

/// "user.3f09a1c2e4b5d607.tmp" for "user": a name of this write's own.
Path TemporaryName(const Path& file) {
  std::random_device entropy;
  const uint64_t draw = uint64_t{entropy()} << 32 | entropy();
  return Path(file) += fmt::format(".{:016x}{}", draw, kTemporarySuffix);
}

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  // Older versions of the game wrote through the file's name with the suffix alone.
  if (name == file + std::string(kTemporarySuffix)) return true;
  const std::string_view rest = std::string_view(name).substr(std::min(name.size(), file.size()));
  return name.starts_with(file) && rest.size() == 1 + kRandomDigits + kTemporarySuffix.size() &&
         rest.front() == '.' && rest.ends_with(kTemporarySuffix) &&
         std::all_of(rest.begin() + 1, rest.begin() + 1 + kRandomDigits,
                     [](unsigned char digit) { return std::isxdigit(digit); });
}

/// The temporaries that writes of this file left when they were stopped half way. Only plain
/// files go: a folder or a link of such a name is not ours to delete.
void RemoveLeftovers(const Path& file) {
  const std::string name = file.filename().string();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(FolderOf(file), error), end;
       !error && entry != end; entry.increment(error)) {
    if (!IsTemporaryOf(entry->path().filename().string(), name)) continue;
    if (entry->symlink_status(error).type() == std::filesystem::file_type::regular) {
      unlink(entry->path().c_str());
    }
  }
}

/// Writes `bytes` to a new file of a name that nothing else holds, and gives that name.
Path WriteFreshTemporary(const Path& file, ByteSpan bytes) {
  for (int attempt = 1;; ++attempt) {
    const Path temporary = TemporaryName(file);
    std::optional<Handle> handle;
    try {
      handle.emplace(temporary, O_WRONLY | O_CREAT | O_EXCL);
    } catch (const std::system_error& error) {
      if (error.code().value() != EEXIST || attempt == kMostNameAttempts) throw;
      continue;
    }
    try {
      handle->WriteAll(bytes);
      handle->Sync();
      handle->Close();
    } catch (const std::system_error&) {
      unlink(temporary.c_str());
      throw;
    }
    return temporary;
  }
}

Path FromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

}  // namespace

Path PersistentFolder() {
  std::scoped_lock lock(settingsLock);
  if (!chosenFolder.empty()) return chosenFolder;
  const Path dataHome = FromEnvironment("XDG_DATA_HOME");
  if (dataHome.is_absolute()) return dataHome / kFolderName;
  return std::filesystem::absolute(FromEnvironment("HOME") / ".local/share" / kFolderName);
}

void SetPersistentFolder(const Path& folder) {
  std::scoped_lock lock(settingsLock);
  chosenFolder = folder.empty() ? folder : std::filesystem::absolute(folder);
}

std::optional<Bytes> Read(const Path& file) {
  // Without O_NONBLOCK a pipe in the file's place would hold the caller for ever.
  Handle handle(file, O_RDONLY | O_NONBLOCK);
  if (!handle.Exists()) return std::nullopt;
  return handle.ReadAll();
}

void Replace(const Path& file, ByteSpan bytes) {
  CreateFolder(FolderOf(file));
  Handle folder(FolderOf(file), O_RDONLY | O_DIRECTORY);
  // The lock keeps a second copy of the game from writing here at the same time, so what
  // temporaries there are now were left by writes that stopped; they go, so that crashes cannot
  // pile files up.
  folder.Lock();
  RemoveLeftovers(file);
  const Path temporary = WriteFreshTemporary(file, bytes);
  if (Attempt(Step::Rename, file, [&] { return rename(temporary.c_str(), file.c_str()); }) < 0) {
    const int error = errno;
    unlink(temporary.c_str());
    Throw(error, "replace", file);
  }
  folder.Sync();
}

void Remove(const Path& file) {
  if (Attempt(Step::Remove, file, [&] { return unlink(file.c_str()); }) == 0) {
    Handle(FolderOf(file), O_RDONLY | O_DIRECTORY).Sync();
  } else if (!MeansMissing(errno)) {
    Throw(errno, "delete", file);
  }
}

void SetFaultInjector(FaultInjector injector) {
  std::scoped_lock lock(settingsLock);
  faultInjector = std::move(injector);
}

}  // namespace engine::FileSystem
