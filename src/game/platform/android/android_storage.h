#pragma once

#include "engine/host/services/games_client.h"
#include "game/platform/storage/base_storage.h"
#include "game/platform/storage/system_save_load_addon.h"

namespace skerwind {

/// The storage that keeps each name as one saved game of the signed-in player. A pass ends when the
/// service has answered for every name, and has failed if any answer was not a success.
class AndroidStorage final : public BaseStorage {
 public:
  bool IsBusy() const override { return saving || loading || systemData.IsBusy(); }
  bool IsSaving() const override { return saving || systemData.IsSaving(); }
  bool IsLoading() const override { return loading || systemData.IsLoading(); }

  void OnCreate() override;

 private:
  using Status = GamesClient::Status;
  using SavedGame = GamesClient::SavedGame;

  void SaveData() override;
  void SaveFile(const std::string& file);
  void OnOpenedForSaving(Status status, SavedGame game, const SharedBytes& data);
  void OnWritten(Status status, const SavedGame& game);

  void LoadData() override;
  void OnOpenedForLoading(Status status, const SavedGame& game);
  void OnRead(Status status, const std::string& file, Bytes bytes);

  void BeginSteps(Pass pass, size_t count);
  void FinishStep(bool success);
  void FinishPassIfAnswered();
  void OnComplete(Pass pass);

  /// Wired to keep a local copy of the files, which this game does not ask it to.
  SystemSaveLoadAddon systemData;
  bool saving = false;
  bool loading = false;
  bool failed = false;
  size_t step = 0;  ///< Names that the service is done with.
  size_t stepCount = 0;
};

}  // namespace skerwind
