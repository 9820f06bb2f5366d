/*
 * Forwards file operations to the storage and system messages to the messenger, checking first
 * that each is there. Without a storage, queries and saves give answers that let the game carry
 * on, and some loads go to the base class. Without a messenger, a request to show a message
 * returns false.
 */
#include "game/platform/managers/offline_platform_manager.h"

#include "game/platform/messages/platform_system_messenger.h"
#include "game/platform/storage/base_storage.h"

namespace skerwind {

// A missing storage counts as ready, so code that waits for readiness is not held up forever.
// StorageDisabled is true in the same case and tells the two apart.
bool OfflinePlatformManager::IsStorageReady() const { return !storage || Storage()->IsReady(); }

bool OfflinePlatformManager::StorageDisabled() const {
  return !storage || Storage()->StorageDisabled();
}

void OfflinePlatformManager::SetStorageDisabled(bool value) {
  if (storage) Storage()->SetStorageDisabled(value);
}

bool OfflinePlatformManager::IsLocalSaving() const { return storage && Storage()->IsSaving(); }

bool OfflinePlatformManager::IsLocalLoading() const { return storage && Storage()->IsLoading(); }

std::optional<FileNames> OfflinePlatformManager::Loaded() const {
  // Without a storage the result is nullopt, which a caller can tell from an empty list.
  return storage ? Storage()->LoadedFiles() : std::nullopt;
}

int OfflinePlatformManager::Loaded(const std::string& file) const {
  return storage ? Storage()->HasData(file) : 0;
}

int OfflinePlatformManager::Load(const std::string& file, SharedBytes& data, bool copy,
                                 bool safe) const {
  return storage ? Storage()->GetLoadedData(file, data, copy, safe)
                 : BasePlatformManager::Load(file, data, copy, safe);
}

int OfflinePlatformManager::Load(const std::string& file, std::string& text, bool safe) const {
  return storage ? Storage()->GetLoadedData(file, text, safe) : 0;
}

bool OfflinePlatformManager::Save(const std::string& file, SharedBytes data, int size, bool copy,
                                  bool safe) {
  // Also true without a storage, when the data is not kept, so true alone does not prove that a
  // storage took it.
  return !storage || Storage()->AddSaveData(file, std::move(data), size, copy, safe);
}

bool OfflinePlatformManager::Save(const std::string& file, std::string_view text, bool safe) {
  return !storage || Storage()->AddSaveData(file, text, safe);
}

void OfflinePlatformManager::SendSavedData() {
  // Save only hands data over through AddSaveData; starting the write is this separate step.
  if (storage) Storage()->StartSaveData();
}

void OfflinePlatformManager::LoadSavedData(const std::optional<FileNames>& files) {
  storage ? Storage()->StartLoadData(files) : BasePlatformManager::LoadSavedData(files);
}

void OfflinePlatformManager::ForgetFile(const std::string& file) {
  if (storage) Storage()->Forget(file);
}

bool OfflinePlatformManager::ShowSystemMessageYESNO(std::string body, Action<> yes, Action<> no) {
  // False means that neither callback was passed on, so the caller has to go on without an answer.
  if (!dialogUI) return false;
  dialogUI->ShowYESNO(std::move(body), std::move(yes), std::move(no));
  return true;
}

bool OfflinePlatformManager::ShowSystemMessageOK(std::string body, Action<> action) {
  // As with the question above, action is dropped when this returns false.
  if (!dialogUI) return false;
  dialogUI->ShowOK(std::move(body), std::move(action));
  return true;
}

bool OfflinePlatformManager::IsShowingMessage() const {
  return dialogUI && dialogUI->ShowingMessage();
}

void OfflinePlatformManager::UpdateOnlinePermistion(int controller) {
  // The failure is reported on a later update, after the caller has returned. The lambda copies
  // controller, since the parameter is gone by then.
  AddToNextUpdate([=] { PlatformEvents::OnlineCheckComplete(controller, TryOnlineResult::FAIL); });
}

}  // namespace skerwind
