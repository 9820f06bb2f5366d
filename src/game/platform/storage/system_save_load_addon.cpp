/*
 * Passes its owner's files to the worker without the cloud's names; a call while busy is dropped
 * and raises no event.
 */
#include "game/platform/storage/system_save_load_addon.h"

#include "game/platform/storage/storage.h"

namespace skerwind {
namespace {

FileNames WithoutCloudFiles(FileNames files) {
  std::erase_if(files, Storage::StorageFilesNameExpectedCloud);
  return files;
}

}  // namespace

void SystemSaveLoadAddon::SaveData() {
  if (IsBusy()) return;
  // With a callback missing the list is empty, but the pass still runs, so the owner gets its
  // completion event.
  worker.Save(GetFiles && GetData ? WithoutCloudFiles(GetFiles()) : FileNames{}, GetData,
              [this] { OnSaveComplete(); });
}

void SystemSaveLoadAddon::LoadData() {
  if (IsBusy()) return;
  worker.Load(GetLoadFiles && AddData ? WithoutCloudFiles(GetLoadFiles()) : FileNames{}, AddData,
              [this] { OnLoadComplete(); });
}

}  // namespace skerwind
