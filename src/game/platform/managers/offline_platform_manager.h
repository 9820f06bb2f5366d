#pragma once

#include <atomic>

#include "game/platform/core/base_platform_manager.h"

namespace skerwind {

class BaseStorage;
class PlatformSystemMessenger;

/// What the managers of platforms without online play share: they pass files to a storage and
/// system messages to a messenger. While either is missing, its operations keep their defaults.
class OfflinePlatformManager : public BasePlatformManager {
 public:
  BaseStorage* Storage() const { return storage; }
  Ref<PlatformSystemMessenger> Dialog() const { return dialogUI; }

  std::string GetServerPlatformKey() const override { return GetKey(); }

  bool IsStorageReady() const override;
  bool StorageDisabled() const override;
  void SetStorageDisabled(bool value) override;
  bool IsLocalSaving() const override;
  bool IsLocalLoading() const override;
  std::optional<FileNames> Loaded() const override;
  int Loaded(const std::string& file) const override;
  int Load(const std::string& file, SharedBytes& data, bool copy, bool safe) const override;
  int Load(const std::string& file, std::string& text, bool safe) const override;
  bool Save(const std::string& file, SharedBytes data, int size, bool copy, bool safe) override;
  bool Save(const std::string& file, std::string_view text, bool safe) override;
  void SendSavedData() override;
  void LoadSavedData(const std::optional<FileNames>& files) override;
  void ForgetFile(const std::string& file) override;

  bool ShowSystemMessageYESNO(std::string body, Action<> yes, Action<> no) override;
  bool ShowSystemMessageOK(std::string body, Action<> action) override;
  bool IsShowingMessage() const override;

  bool SetToUserImage(const BaseUserInfo& user, Ref<Texture>& texture) override { return false; }
  bool IsOnlineAllowed() const override { return false; }
  void UpdateOnlinePermistion(int controller) override;
  TryOnlineResult TryToGoOnline(bool showMessage) override { return TryOnlineResult::FAIL; }
  TryOnlineResult TryToGoOnline(int controller, bool showMessage) override {
    return TryOnlineResult::FAIL;
  }

 protected:
  /// A component of this same object. The storage's worker reads it too, through `Load`.
  std::atomic<BaseStorage*> storage = nullptr;
  Ref<PlatformSystemMessenger> dialogUI;
};

}  // namespace skerwind
