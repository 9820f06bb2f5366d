/*
 * Turns a list of names into one run-once part for the thread handler, which writes, deletes or
 * reads the files in turn. The caller's functions supply or take the bytes on the worker; the
 * outcome comes back through `failed`, and the flags are cleared before the caller's completion
 * runs.
 */
#include "game/platform/storage/local_file_worker.h"

#include "engine/host/file_system.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/storage/storage.h"

namespace skerwind {

LocalFileWorker::LocalFileWorker(std::string threadName) : saveloadThread(std::move(threadName)) {
  saveloadThread.SetRunThreadOnce(true);
  saveloadThread.SetPauseThread(false);
}

void LocalFileWorker::Save(FileNames files, GetData getData, Action<> completion) {
  saving = true;
  // The directory is looked up on the calling thread and copied into the part, so the worker does
  // not touch the storage database.
  const auto saveToFiles = [files, getData, directory = Storage::StorageNoneDirectory()] {
    for (const std::string& file : files) {
      const SharedBytes data = getData(file);
      if (data && !data->empty()) {
        FileSystem::Replace(directory + file, *data);
      } else {
        FileSystem::Remove(directory + file);
      }
    }
  };
  Run(saveToFiles, std::move(completion));
}

void LocalFileWorker::Load(FileNames files, AddData addData, Action<> completion) {
  loading = true;
  const auto loadFromFiles = [files, addData, directory = Storage::StorageNoneDirectory()] {
    for (const std::string& file : files) {
      std::optional<Bytes> data = FileSystem::Read(directory + file);
      addData(file, data ? Share(std::move(*data)) : nullptr);
    }
  };
  Run(loadFromFiles, std::move(completion));
}

void LocalFileWorker::Run(std::function<void()> pass, Action<> completion) {
  // A pass has failed until it has reached its end, so no kind of error can pass for success.
  failed = true;
  saveloadThread.ClearComplete();
  saveloadThread.OnCompletion.Add(self, [this, completion] {
    saving = loading = false;
    completion();
  });
  saveloadThread.ClearParts();
  saveloadThread.AddPart([this, pass] {
    pass();
    failed = false;
  });
  // If the worker could not be started, the handlers are posted here instead. `failed` is still
  // true, so the caller hears of a failure and does not wait for ever.
  if (!Guarded("starting the storage's worker", [this] { saveloadThread.Start(); })) {
    BasePlatformManager::AddToNextUpdate({self, [this] { saveloadThread.OnCompletion(); }});
  }
}

}  // namespace skerwind
