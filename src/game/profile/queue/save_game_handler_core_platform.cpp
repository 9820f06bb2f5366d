#include "game/profile/queue/save_game_handler_core_platform.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/core/platform_log.h"
#include "game/profile/records/campaign_save_meta.h"

namespace skerwind {
namespace {

using Handler = SaveGameHandlerCorePlatform;

/// A completion that fails must not keep the files after it from being reported.
template <class T>
void Report(Callback<T>& callback, CallbackState state, std::string_view event) {
  try {
    callback.SetState(state);
  } catch (const std::exception& exception) {
    platform::Debug::LogError("[SGH] {} CallbackComplete Failed | {}", event, exception.what());
  }
}

/// Completions may ask for the same files again, so all leave the table before the first runs.
template <class Table>
std::vector<typename Table::mapped_type> TakeAll(Table& waiting, const FileNames& files) {
  std::vector<typename Table::mapped_type> taken;
  for (const std::string& file : files) {
    // A file without an entry is skipped, so the result can be shorter than `files`, and a name
    // listed twice yields its callback once.
    if (auto entry = waiting.extract(file)) taken.push_back(std::move(entry.mapped()));
  }
  return taken;
}

void ForgetAll(const FileNames& files) {
  BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager) return;
  for (const std::string& file : files) manager->ForgetFile(file);
}

}  // namespace

// A load with a second step on the reading thread. That step finds the bytes in `Result()`, so the
// result must be set before it runs, and its exceptions are logged here instead of reaching the
// storage's worker.
struct Handler::LoadCallback : FileCallback {
  virtual void RunOffThread(const std::string& file) {
    try {
      offthreadCallback(Result());
    } catch (const std::exception& exception) {
      platform::Debug::ThreadLogError("[SGH] offthreadCallback failed | File: {} | Message: {}",
                                      file, exception.what());
    }
  }

  Action<const SharedBytes&> offthreadCallback;
};

// Reads the header of one slot. The worker fills `element`, and `CompleteMetaLoad` picks it up
// afterwards; it stays empty when there is no converter or the conversion throws, which leaves
// that slot without a header.
struct Handler::LoadMetaCallback : LoadCallback {
  void RunOffThread(const std::string& file) override {
    try {
      if (convert) element = convert(file, Result());
    } catch (const std::exception& exception) {
      platform::Debug::ThreadLogError("[SGH] offthreadCallback failed | File: {} | Message: {}",
                                      file, exception.what());
    }
  }

  int slot = 0;
  HeaderConverter convert;
  std::shared_ptr<ISaveGameObject> element;
};

Handler::SaveGameHandlerCorePlatform() {
  using namespace PlatformEvents;
  OnLoadLocalFilesCompleteEvent.Add(this, &Handler::OnLoadFilesComplete);
  OnSaveLocalFilesCompleteEvent.Add(this, &Handler::OnSaveFilesComplete);
  // The qualified name is needed because the class has a method of the same name, which would hide
  // the event.
  PlatformEvents::OnOffMainThreadDataLoaded.Add(this, &Handler::OnOffMainThreadDataLoaded);
  OnSaveLocalCompleteEvent.Add(this, &Handler::DoNextAction);
  OnLoadLocalCompleteEvent.Add(this, &Handler::DoNextAction);
  OnSaveLoadFailEvent.Add(this, &Handler::OnSaveLoadFail);
}

// Mirrors the constructor entry by entry: an event still holding `this` after destruction would
// call into a dead object.
Handler::~SaveGameHandlerCorePlatform() {
  using namespace PlatformEvents;
  OnLoadLocalFilesCompleteEvent.Remove(this, &Handler::OnLoadFilesComplete);
  OnSaveLocalFilesCompleteEvent.Remove(this, &Handler::OnSaveFilesComplete);
  PlatformEvents::OnOffMainThreadDataLoaded.Remove(this, &Handler::OnOffMainThreadDataLoaded);
  OnSaveLocalCompleteEvent.Remove(this, &Handler::DoNextAction);
  OnLoadLocalCompleteEvent.Remove(this, &Handler::DoNextAction);
  OnSaveLoadFailEvent.Remove(this, &Handler::OnSaveLoadFail);
}

bool Handler::Saving() const {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  return manager && manager->IsLocalSaving();
}

bool Handler::Loading() const {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  return manager && manager->IsLocalLoading();
}

// Also counts the queue, since requests can be waiting while the platform is neither saving nor
// loading.
bool Handler::Idle() const { return !Saving() && !Loading() && todoQueue.empty(); }

std::vector<std::shared_ptr<SaveCallback>> Handler::Save(std::vector<SaveRequest> requests) {
  std::vector<std::shared_ptr<SaveCallback>> results;
  if (!BasePlatformManager::Instance()) return results;
  for (SaveRequest& request : requests) {
    const auto& result = results.emplace_back(std::make_shared<SaveCallback>());
    // The result reads as waiting until the save is written or replaced.
    result->SetResult(kSaveWaiting);
    result->SetOnComplete(std::move(request.onComplete));
    todoQueue.push_back({std::move(request.file), std::move(request.data), result});
  }
  // Comes after the loop so that all the files are queued before the first pass is sent; starting
  // inside it could split them over several passes.
  StartIfIdle();
  return results;
}

std::vector<std::shared_ptr<FileCallback>> Handler::Load(std::vector<LoadRequest> requests) {
  std::vector<std::shared_ptr<FileCallback>> results;
  if (!BasePlatformManager::Instance()) return results;
  for (LoadRequest& request : requests) {
    const auto result = std::make_shared<LoadCallback>();
    result->SetOnComplete(std::move(request.onComplete));
    result->offthreadCallback = std::move(request.offThread);
    // `save` stays null, which is how `DoNextAction` tells a load from a save.
    todoQueue.push_back({.file = std::move(request.file), .load = result});
    results.push_back(result);
  }
  StartIfIdle();
  return results;
}

std::shared_ptr<SaveCallback> Handler::DeleteFile(const std::string& file) {
  // A request with a name and no data is a deletion. As it shares the queue with saves, it keeps
  // its place among them.
  const auto results = Save({{file}});
  return results.empty() ? nullptr : results.front();
}

std::shared_ptr<HeadersCallback> Handler::GetHeaders(int slots, HeadersCallback::Handler onComplete,
                                                     HeaderConverter convert) {
  if (waitingMeta) return waitingMeta;
  BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager) Fail("there is no platform to read the save slots from");

  // The local copy keeps the request for the return, since `waitingMeta` is cleared as soon as the
  // last header is in.
  const auto request = waitingMeta = std::make_shared<HeadersCallback>();
  request->SetResult(Headers(slots));
  request->SetOnComplete(std::move(onComplete));
  // The counter and the sized list must be ready before `LoadSavedData`, because each finished
  // header writes to one and counts down the other.
  metaReturnCounter = slots;

  FileNames files;
  for (int slot = 0; slot < slots; ++slot) {
    const auto header = std::make_shared<LoadMetaCallback>();
    header->SetOnComplete({this, &Handler::CompleteMetaLoad});
    header->slot = slot;
    header->convert = convert;
    AddLoadCallback(files.emplace_back(CampaignSaveMeta::MetaFileNameOf(slot)), header);
  }
  manager->LoadSavedData(files);
  return request;
}

// Puts one header into its slot and counts it off: with three slots the counter goes 2, 1, 0, and
// the third call completes the request. The cast holds because `GetHeaders` gives this handler to
// `LoadMetaCallback` objects alone.
void Handler::CompleteMetaLoad(FileCallback& callback) {
  const auto& header = static_cast<LoadMetaCallback&>(callback);
  Headers headers = waitingMeta->Result();
  headers.at(header.slot) = header.element;
  waitingMeta->SetResult(std::move(headers));
  // `waitingMeta` is emptied before the state changes, so a completion that asks for the headers
  // again starts a new request instead of getting the finished one.
  if (--metaReturnCounter == 0) std::exchange(waitingMeta, {})->SetState(CallbackState::Complete);
}

// When the platform is busy nothing is sent now; the event that ends the current pass calls
// `DoNextAction`.
void Handler::StartIfIdle() {
  if (!Saving() && !Loading()) DoNextAction();
}

void Handler::DoNextAction() {
  if (todoQueue.empty() || !BasePlatformManager::Instance()) return;
  todoQueue.front().save ? SendSaves() : SendLoads();
}

void Handler::SendSaves() {
  BasePlatformManager& manager = *BasePlatformManager::Instance();
  // Stops at the first load, which keeps the order of the queue: save A, save B, load A sends both
  // saves in this pass and leaves the load for the next.
  while (!todoQueue.empty() && todoQueue.front().save) {
    const WaitingAction action = std::move(todoQueue.front());
    todoQueue.pop_front();
    manager.Save(action.file, action.data, 0, false, true);
    AddSaveCallback(action.file, action.save);
  }
  manager.SendSavedData();
}

void Handler::SendLoads() {
  FileNames files;
  while (!todoQueue.empty() && todoQueue.front().load) {
    const WaitingAction action = std::move(todoQueue.front());
    todoQueue.pop_front();
    AddLoadCallback(action.file, action.load);
    // Loads of A, B, A ask the platform for A and B once each. The second A has by then replaced
    // the first one's callback, which is reported as failed.
    if (std::ranges::count(files, action.file) == 0) files.push_back(action.file);
  }
  BasePlatformManager::Instance()->LoadSavedData(files);
}

void Handler::AddSaveCallback(const std::string& file, std::shared_ptr<SaveCallback> callback) {
  // Indexing makes an empty entry for a new file, so a null `replaced` means that nobody was
  // waiting for it.
  const auto replaced = std::exchange(waitingSaves[file], std::move(callback));
  if (!replaced) return;
  replaced->SetResult(kSaveReplaced);
  Report(*replaced, CallbackState::Failed, "AddSaveCallback");
}

void Handler::AddLoadCallback(const std::string& file, std::shared_ptr<LoadCallback> callback) {
  std::unique_lock lock(loadsLock);
  const auto replaced = std::exchange(waitingLoads[file], std::move(callback));
  // Unlocked before the report, because a completion may start another load, which takes this same
  // mutex and would deadlock.
  lock.unlock();
  if (!replaced) return;
  replaced->SetResult(nullptr);
  Report(*replaced, CallbackState::Failed, "AddLoadCallback");
}

// Runs on the storage's worker. The callback stays in the table, since `OnLoadFilesComplete` has
// yet to report it.
void Handler::OnOffMainThreadDataLoaded(const std::string& file, const SharedBytes& data) {
  std::unique_lock lock(loadsLock);
  if (!waitingLoads.contains(file)) return;
  // The copied pointer keeps the callback alive if it is replaced in the table while the
  // conversion runs without the lock.
  const std::shared_ptr<LoadCallback> callback = waitingLoads.at(file);
  lock.unlock();
  callback->SetResult(data);
  callback->RunOffThread(file);
}

void Handler::OnLoadFilesComplete(const FileNames& files) {
  std::unique_lock lock(loadsLock);
  const auto loaded = TakeAll(waitingLoads, files);
  lock.unlock();
  for (const auto& callback : loaded) {
    Report(*callback, CallbackState::Complete, "OnLoadLocalFilesCompleteEvent");
  }
  ForgetAll(files);
}

void Handler::OnSaveFilesComplete(const FileNames& files) {
  for (const auto& callback : TakeAll(waitingSaves, files)) {
    // Set before the state, so that a completion reads the final result and not `kSaveWaiting`.
    callback->SetResult(kSaveWritten);
    Report(*callback, CallbackState::Complete, "OnSaveLocalFilesCompleteEvent");
  }
  ForgetAll(files);
}

void Handler::OnSaveLoadFail(bool wasSaving) {
  // A failed load still reports its files, but a save that was given up never does.
  if (!wasSaving) return;
  // The table is emptied first, so completions can queue new saves without disturbing the loop.
  // The results stay at `kSaveWaiting`, which tells an abandoned save from a replaced one.
  for (const auto& [file, callback] : std::exchange(waitingSaves, {})) {
    Report(*callback, CallbackState::Failed, "OnSaveLoadFailEvent");
  }
  DoNextAction();
}

}  // namespace skerwind
