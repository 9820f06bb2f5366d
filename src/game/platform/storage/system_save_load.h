#pragma once

#include "game/platform/storage/base_storage.h"
#include "game/platform/storage/local_file_worker.h"

namespace skerwind {

/// The storage that keeps each name as one file in the storage directory. A file is replaced
/// whole or not at all.
class SystemSaveLoad final : public BaseStorage {
 public:
  bool IsBusy() const override { return worker.IsRunning(); }
  bool IsSaving() const override { return worker.IsSaving(); }
  bool IsLoading() const override { return worker.IsLoading(); }

  /// Waits for the pass that is running.
  void OnDestroy() override { worker.Abort(true); }

 private:
  void SaveData() override;
  void LoadData() override;
  Action<> CompletionOf(Pass pass);

  LocalFileWorker worker{"BaseSaveLoad"};
};

}  // namespace skerwind
