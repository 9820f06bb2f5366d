#pragma once

#include "game/platform/managers/offline_platform_manager.h"

namespace skerwind {

class NoneUtils;

/// The manager for running without any platform service. It is ready at once and keeps the saves
/// in local files.
class NonePlatformManager final : public OfflinePlatformManager {
 public:
  Ref<NoneUtils> Utils() const { return utils; }

  std::string GetKey() const override;
  BaseUserInfo GetUserBaseInfo() const override;
  bool GUIActive() const override;

  void OnCreate() override;

 private:
  Ref<NoneUtils> utils;
};

}  // namespace skerwind
