#pragma once

#include "game/platform/storage/local_file_worker.h"

namespace skerwind {

/// Lets a storage keep a local copy of its files, apart from those that belong in the cloud.
class SystemSaveLoadAddon {
 public:
  // How it reaches its owner's table. A pass that lacks one of these does nothing.
  std::function<FileNames()> GetFiles;
  std::function<FileNames()> GetLoadFiles;
  LocalFileWorker::GetData GetData;
  LocalFileWorker::AddData AddData;

  /// After a pass, well or badly ended; `HasFailed` tells which.
  SharedEvent<> OnSaveComplete;
  SharedEvent<> OnLoadComplete;

  void SaveData();
  void LoadData();
  void Abort(bool block) { worker.Abort(block); }

  bool IsSaving() const { return worker.IsSaving(); }
  bool IsLoading() const { return worker.IsLoading(); }
  bool IsBusy() const { return worker.IsRunning() || IsSaving() || IsLoading(); }
  bool HasFailed() const { return worker.HasFailed(); }

 private:
  LocalFileWorker worker{"SystemSaveLoadAddon"};
};

}  // namespace skerwind
