#pragma once

#include <atomic>
#include <functional>

#include "game/platform/events/platform_events.h"
#include "game/platform/storage/thread_handler.h"

namespace skerwind {

/// Writes and reads named files in the storage directory, one pass at a time on a worker thread.
/// A pass stops at its first failure, which is logged and leaves that file as it was.
class LocalFileWorker {
 public:
  /// These are called on the worker. Null bytes stand for a file that is not, or shall not be.
  using GetData = std::function<SharedBytes(const std::string& file)>;
  using AddData = std::function<void(const std::string& file, SharedBytes data)>;

  explicit LocalFileWorker(std::string threadName);

  // `completion` runs on the main thread, when `IsSaving` and `IsLoading` are false again.
  void Save(FileNames files, GetData getData, Action<> completion);
  void Load(FileNames files, AddData addData, Action<> completion);

  bool IsRunning() const { return saveloadThread.Running(); }
  bool IsSaving() const { return saving; }
  bool IsLoading() const { return loading; }
  bool HasFailed() const { return failed; }

  /// A pass that is under way is still done to its end.
  void Abort(bool block) { saveloadThread.Abort(block); }

 private:
  void Run(std::function<void()> pass, Action<> completion);

  bool saving = false;
  bool loading = false;
  std::atomic<bool> failed = false;
  /// Posted completions may outlast this object, and watch this to know.
  std::shared_ptr<LocalFileWorker> self{this, [](LocalFileWorker*) {}};
  ThreadHandler saveloadThread;
};

}  // namespace skerwind
