#include "engine/host/file_system.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine::FileSystem {
namespace {

using Path = std::filesystem::path;

constexpr off_t kMaxFileSize = std::numeric_limits<int32_t>::max();
constexpr mode_t kFileMode = 0666;
constexpr const char* kFolderName = "skerwind";
constexpr const char* kTemporarySuffix = ".tmp";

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

void WriteDurably(const Path& file, ByteSpan bytes) {
  unlink(file.c_str());
  Handle handle(file, O_WRONLY | O_CREAT | O_EXCL);
  handle.WriteAll(bytes);
  handle.Sync();
  handle.Close();
}

Path FolderOf(const Path& file) { return std::filesystem::absolute(file).parent_path(); }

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
  // The temporary name is fixed, so that crashes cannot pile files up. The lock keeps a second
  // copy of the game from writing to it as well.
  folder.Lock();
  const Path temporary = Path(file) += kTemporarySuffix;
  try {
    WriteDurably(temporary, bytes);
    if (Attempt(Step::Rename, file, [&] { return rename(temporary.c_str(), file.c_str()); }) < 0) {
      Throw(errno, "replace", file);
    }
  } catch (const std::system_error&) {
    unlink(temporary.c_str());
    throw;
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
