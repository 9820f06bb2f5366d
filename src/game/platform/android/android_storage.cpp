/*
 * Saves and loads the game's files as saved games of the games service, one request chain per
 * name. A pass begins with BeginSteps, which sets the count, then opens each name; the callbacks
 * write, delete or read it and end in FinishStep. Once the steps reach the count, the pass is
 * closed through OnComplete. The step counters are shared by saving and loading, which works
 * because neither starts while the storage is busy.
 */
#include "game/platform/android/android_storage.h"

#include <fmt/chrono.h>

#include "engine/core/time.h"
#include "engine/serial/date_time.h"

namespace skerwind {
namespace {

using OpenAnswer = Action<GamesClient::Status, const GamesClient::SavedGame&>;

// Null data means that the name is to be deleted.
std::string_view OperationFor(const SharedBytes& data) { return data ? "save" : "delete "; }

}  // namespace

void AndroidStorage::OnCreate() {
  // The add-on reports into the same OnComplete as the service, so whichever finishes last ends
  // the pass.
  systemData.OnSaveComplete.Add(this, [this] { OnComplete(Pass::Save); });
  systemData.OnLoadComplete.Add(this, [this] { OnComplete(Pass::Load); });
  systemData.GetFiles = std::bind_front(&AndroidStorage::GetFiles, this);
  systemData.GetLoadFiles = std::bind_front(&AndroidStorage::GetLoadFiles, this);
  systemData.GetData = std::bind_front(&AndroidStorage::GetData, this);
  systemData.AddData = std::bind_front(&AndroidStorage::LogicAddData, this);
}

void AndroidStorage::SaveData() {
  if (IsBusy()) return;
  Log::Info("SaveData() !IsBusy");
  const FileNames files = GetFiles();
  BeginSteps(Pass::Save, files.size());
  for (const std::string& file : files) SaveFile(file);
  // With no names no answer will ever come, so an empty pass has to end here.
  FinishPassIfAnswered();
}

void AndroidStorage::SaveFile(const std::string& file) {
  const SharedBytes data = GetData(file);
  Log::Info("AndroidSaveLogic attempt to {} file: {}", OperationFor(data), file);
  GamesClient::Current().OpenSavedGame(
      file, GamesClient::DataSource::CacheOrNetwork, GamesClient::ConflictStrategy::UseUnmerged,
      OpenAnswer(this, [this, data](Status status, const SavedGame& game) {
        OnOpenedForSaving(status, game, data);
      }));
}

void AndroidStorage::OnOpenedForSaving(Status status, SavedGame game, const SharedBytes& data) {
  Log::Info(
      "AndroidSaveLogic: checking status for OpenWithAutomaticConflictResolution {} handler {}",
      EnumName(status), game.name);
  // A failed open ends the chain for this name, but still counts as a step; otherwise the pass
  // would never end.
  if (status != Status::Success) return FinishStep(false);

  game.description =
      fmt::format("{} attempt at {:%x %X}", OperationFor(data), DateTime::LocalNow().Calendar());
  // Loading settles conflicts by the longest playtime, so this value decides which copy wins
  // there.
  game.playedTime = std::chrono::seconds(static_cast<int64_t>(Clock::Now()));
  Log::Info("Game data {} successfull: ", OperationFor(data));
  const OpenAnswer answer(this, &AndroidStorage::OnWritten);
  if (data) {
    GamesClient::Current().CommitSavedGame(game, data, answer);
  } else {
    GamesClient::Current().DeleteSavedGame(game, answer);
  }
}

void AndroidStorage::OnWritten(Status status, const SavedGame& game) {
  if (status == Status::Success) Log::Info("CommitUpdate done {}", game.name);
  FinishStep(status == Status::Success);
}

void AndroidStorage::LoadData() {
  if (IsBusy()) return;
  Log::Info("LoadData() !IsBusy");
  const FileNames files = GetLoadFiles();
  BeginSteps(Pass::Load, files.size());
  for (const std::string& file : files) {
    Log::Info("AndroidLoadLogic attempt to load {}", file);
    GamesClient::Current().OpenSavedGame(file, GamesClient::DataSource::CacheOrNetwork,
                                         GamesClient::ConflictStrategy::UseLongestPlaytime,
                                         OpenAnswer(this, &AndroidStorage::OnOpenedForLoading));
  }
  FinishPassIfAnswered();
}

void AndroidStorage::OnOpenedForLoading(Status status, const SavedGame& game) {
  if (status != Status::Success) return FinishStep(false);
  GamesClient::Current().ReadSavedGame(
      game, Action<Status, Bytes>(this, [this, file = game.name](Status status, Bytes bytes) {
        OnRead(status, file, std::move(bytes));
      }));
}

void AndroidStorage::OnRead(Status status, const std::string& file, Bytes bytes) {
  if (status != Status::Success) return FinishStep(false);
  SharedBytes data;
  // An empty saved game is passed on as null data and is not a failure in itself.
  if (!bytes.empty()) {
    Log::Info("AndroidLoadLogic ReadBinaryData {} data {}", file, bytes.size());
    data = Share(std::move(bytes));
  }
  FinishStep(Guarded("loading a saved game", [&] { LogicAddData(file, data); }));
}

void AndroidStorage::BeginSteps(Pass pass, size_t count) {
  (pass == Pass::Save ? saving : loading) = true;
  failed = false;
  step = 0;
  stepCount = count;
  AnnounceStart(pass);
}

void AndroidStorage::FinishStep(bool success) {
  // One failure marks the whole pass, whatever the later answers are; only BeginSteps clears it.
  failed = failed || !success;
  ++step;
  if (loading) Log::Info("AndroidLoadLogic step {}", step);
  FinishPassIfAnswered();
}

void AndroidStorage::FinishPassIfAnswered() {
  // With three names, the first two answers return here and the third goes on to close the pass.
  if (step < stepCount) return;
  // The pass is read before the flags are cleared, and they are cleared before OnComplete, which
  // would otherwise find the storage busy and return.
  const Pass pass = saving ? Pass::Save : Pass::Load;
  saving = loading = false;
  OnComplete(pass);
  Log::Info("{}", pass == Pass::Save ? "OnAndroidSaveComplete()" : "OnAndroidLoadComplete()");
}

void AndroidStorage::OnComplete(Pass pass) {
  if (IsBusy()) return;
  RemoveUnused();
  EndPass(pass, failed || systemData.HasFailed());
}

}  // namespace skerwind
