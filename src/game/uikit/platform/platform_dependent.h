#pragma once

#include "engine/core/component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/platform/device/platform.h"

namespace skerwind {

/// Has its object switched on only on the chosen kinds of device.
class PlatformDependent : public Component, public IGameSetup {
 public:
  REFLECT(PlatformDependent, Component);

  void OnCreate() override { OnGameAwake(); }
  void OnGameAwake() override;
  void OnDestroy() override;

  EPlatform targetPlatform{};

 private:
  void OnPlatformChanged();

  bool init = false;  ///< Whether it follows the platform's changes yet.
};

}  // namespace skerwind
