/*
 * Keeps named blocks of bytes in memory and runs save and load passes over them one at a time.
 * Requests queue in waitingPasses; BeginWaitingPass takes the first, Attempt hands it to SaveData
 * or LoadData, and EndPass either completes it or asks the player what to do. Each outcome that
 * goes on leads to BecomeReady, which starts the next waiting pass. The locker guards the data and
 * the file lists, and is released before events are raised.
 */
#include "game/platform/storage/base_storage.h"

#include "engine/core/utf16.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/storage/storage.h"

namespace skerwind {
namespace {

template <class List, class Item>
bool Holds(const List& list, const Item& item) {
  return std::ranges::find(list, item) != list.end();
}

template <class List, class Item>
void AddOnce(List& list, const Item& item) {
  if (!Holds(list, item)) list.push_back(item);
}

/// A listener that fails must not keep the storage from ever being ready again.
template <class Event, class... Args>
void Raise(const Event& event, const Args&... args) {
  Guarded("a listener of the storage", [&] { event(args...); });
}

}  // namespace

// An amount of 0 means all the bytes. Of 10 bytes, an amount of 4 keeps a copy of the first 4,
// while 12 throws, as does a negative amount, which turns into a huge size. Without copy, a whole
// block is shared with the caller. Nothing to keep is stored as a null entry, which still marks
// the file dirty.
bool BaseStorage::AddSaveData(const std::string& file, SharedBytes data, int amount, bool copy,
                              bool safe) {
  if (safe && IsBusy()) return false;
  const size_t length = data ? data->size() : 0;
  const size_t kept = amount == 0 ? length : amount;
  if (kept > length) throw std::out_of_range("more bytes are to be saved than were given");
  if (kept == 0) {
    data = nullptr;
  } else if (copy || kept != length) {
    data = Share({data->begin(), data->begin() + kept});
  }
  std::scoped_lock lock(locker);
  storedData[file] = std::move(data);
  AddOnce(dirtyFiles, file);
  // Remembers changes made while a save is running, so that CompleteSaveData keeps them dirty.
  AddOnce(changedAgain, file);
  return true;
}

bool BaseStorage::AddSaveData(const std::string& file, std::string_view text, bool safe) {
  // Empty text takes the safe way whatever the caller asked, so it is refused while the storage is
  // busy.
  return AddSaveData(file, Share(ToUtf16Bytes(text)), 0, false, safe || text.empty());
}

void BaseStorage::StartSaveData() { Request(Pass::Save); }

void BaseStorage::StartLoadData(const std::optional<FileNames>& files) {
  // Without a list, the names from StorageFiles replace those gathered so far; a given list is
  // added to them.
  if (!files) wantedFiles.clear();
  if (const FileNames* names = files ? &*files : Storage::StorageFiles()) {
    for (const std::string& name : *names) AddOnce(wantedFiles, name);
  }
  Request(Pass::Load);
}

int BaseStorage::GetLoadedData(const std::string& file, SharedBytes& data, bool copy,
                               bool safe) const {
  const SharedBytes stored = safe && IsBusy() ? nullptr : GetData(file);
  // Busy, unknown and null entries all give 0 and leave the caller's data untouched.
  if (!stored) return 0;
  data = copy ? Share(*stored) : stored;
  return stored->size();
}

int BaseStorage::GetLoadedData(const std::string& file, std::string& text, bool safe) const {
  SharedBytes data;
  const int size = GetLoadedData(file, data, false, safe);
  if (size > 0) text = FromUtf16Bytes(*data);
  // The size is in bytes, so 10 bytes are reported as 5 UTF-16 units.
  return size / sizeof(char16_t);
}

std::optional<FileNames> BaseStorage::LoadedFiles() const {
  if (IsBusy()) return std::nullopt;
  std::scoped_lock lock(locker);
  // No entries at all gives nullopt, but entries that are all null give an empty list.
  if (storedData.empty()) return std::nullopt;
  FileNames names;
  for (const auto& [name, data] : storedData) {
    if (data) names.push_back(name);
  }
  return names;
}

int BaseStorage::HasData(const std::string& file) const {
  SharedBytes data;
  return GetLoadedData(file, data, false, true);
}

void BaseStorage::Forget(const std::string& file) {
  std::scoped_lock lock(locker);
  // A file with unsaved changes stays, since its bytes here are newer than the stored ones.
  if (!Holds(dirtyFiles, file)) storedData.erase(file);
}

FileNames BaseStorage::GetFiles() const {
  std::scoped_lock lock(locker);
  return dirtyFiles;
}

FileNames BaseStorage::GetLoadFiles() const {
  std::scoped_lock lock(locker);
  return loadFiles;
}

SharedBytes BaseStorage::GetData(const std::string& file) const {
  std::scoped_lock lock(locker);
  const auto found = storedData.find(file);
  return found == storedData.end() ? nullptr : found->second;
}

void BaseStorage::LogicAddData(const std::string& file, SharedBytes data) {
  std::unique_lock lock(locker);
  SharedBytes& entry = storedData[file];
  // Unsaved changes win over what was just loaded, and the event then carries those newer bytes.
  if (!Holds(dirtyFiles, file)) entry = std::move(data);
  const SharedBytes newest = entry;
  lock.unlock();
  if (newest) PlatformEvents::OffMainThreadDataLoaded(file, newest);
}

void BaseStorage::RemoveUnused() {
  std::scoped_lock lock(locker);
  for (const auto& [name, data] : OrderedMap(storedData)) {
    if (!data) storedData.erase(name);
  }
}

void BaseStorage::Request(Pass pass) {
  // A pass that is already waiting is not queued twice, so several requests during a running pass
  // lead to one more.
  AddOnce(waitingPasses, pass);
  if (hasCompleted) BeginWaitingPass();
}

void BaseStorage::BecomeReady() {
  hasCompleted = true;
  if (!waitingPasses.empty()) BeginWaitingPass();
}

void BaseStorage::BeginWaitingPass() {
  const Pass pass = waitingPasses.front();
  waitingPasses.pop_front();
  // Set before the attempt, so that requests made during the pass wait for its end.
  hasCompleted = false;
  if (pass == Pass::Load) {
    std::scoped_lock lock(locker);
    // Names requested from here on gather in wantedFiles for the next load.
    loadFiles = std::exchange(wantedFiles, {});
  }
  Attempt(pass);
}

void BaseStorage::Attempt(Pass pass) {
  if (pass == Pass::Save) {
    std::scoped_lock lock(locker);
    // Retries come through here too. Changes made before this point belong to this attempt, so
    // only later ones count as changed again.
    changedAgain.clear();
  }
  if (storageDisabled) {
    // A disabled storage neither reads nor writes. The pass ends as a success in the next update,
    // not inside the call that requested it, so listeners still hear of its completion.
    BasePlatformManager::AddToNextUpdate({this, [this, pass] { EndPass(pass, false); }});
  } else if (pass == Pass::Save) {
    SaveData();
  } else {
    LoadData();
  }
}

void BaseStorage::AnnounceStart(Pass pass) {
  Raise(pass == Pass::Save ? PlatformEvents::SaveLocalStarted : PlatformEvents::LoadLocalStarted);
}

void BaseStorage::EndPass(Pass pass, bool failed) {
  if (!failed) return pass == Pass::Save ? CompleteSaveData() : CompleteLoadData();
  // When quitting, no question is asked and the pass never completes, so the storage stays busy.
  if (GetComponent<BasePlatformManager>()->IsQuitting()) return;
  pass == Pass::Save ? AskToRetrySaving() : AskToRetryLoading();
}

void BaseStorage::CompleteSaveData() {
  std::unique_lock lock(locker);
  // If a and b were dirty and b changed during the save, a is announced as written and b stays
  // dirty for the next save.
  FileNames written = std::exchange(dirtyFiles, changedAgain);
  std::erase_if(written, [this](const std::string& name) { return Holds(dirtyFiles, name); });
  lock.unlock();
  Raise(PlatformEvents::SaveLocalFilesCompleteEvent, written);
  Raise(PlatformEvents::SaveLocalComplete);
  // Comes after the events, so a pass requested by a listener is queued and begins here.
  BecomeReady();
}

void BaseStorage::CompleteLoadData() {
  std::unique_lock lock(locker);
  const FileNames read = std::exchange(loadFiles, {});
  lock.unlock();
  Raise(PlatformEvents::LoadLocalFilesComplete, read);
  Raise(PlatformEvents::LoadLocalComplete);
  BecomeReady();
}

// Where the player cannot be asked, the storage goes on in the way that overwrites nothing.

void BaseStorage::AskToRetrySaving() {
  const auto retry = [this] { Attempt(Pass::Save); };
  if (!Ask(LOCALRETRYSAVEMESSAGE, {this, retry}, {this, &BaseStorage::AskToCancelSaving})) {
    CancelSaving();
  }
}

// Answering no leads back to the retry question, so the player goes round until one of the two
// gets a yes.
void BaseStorage::AskToCancelSaving() {
  Ask(LOCALCANCELSAVEMESSAGE, {this, &BaseStorage::CancelSaving},
      {this, &BaseStorage::AskToRetrySaving});
}

// The dirty list is left as it is, so a later save can still pick up these files.
void BaseStorage::CancelSaving() {
  Raise(PlatformEvents::SaveLoadFail, true);
  BecomeReady();
}

void BaseStorage::AskToRetryLoading() {
  const auto retry = [this] { Attempt(Pass::Load); };
  if (!Ask(LOCALRETRYLOADMESSAGE, {this, retry},
           {this, &BaseStorage::AskToContinueWithoutLoading})) {
    ContinueWithoutLoading(true);
  }
}

void BaseStorage::AskToContinueWithoutLoading() {
  Ask(LOCALCONTINUEWITHOUTLOADINGMESSAGE, {this, &BaseStorage::AskToContinueWithoutSaving},
      {this, &BaseStorage::AskToRetryLoading});
}

void BaseStorage::AskToContinueWithoutSaving() {
  // Yes turns the storage off, so that later saves cannot replace files that were not read; no
  // leaves it on, and later saves do write.
  Ask(LOCALCONTINUEWITHOUTSAVINGMESSAGE, {this, [this] { ContinueWithoutLoading(true); }},
      {this, [this] { ContinueWithoutLoading(false); }});
}

void BaseStorage::ContinueWithoutLoading(bool disableStorage) {
  storageDisabled = disableStorage;
  // The pass ends as a finished load, so those waiting for the load events can go on.
  CompleteLoadData();
}

bool BaseStorage::Ask(const std::string& question, Action<> yes, Action<> no) {
  return GetComponent<BasePlatformManager>()->ShowSystemMessageYESNO(question, std::move(yes),
                                                                     std::move(no));
}

}  // namespace skerwind
