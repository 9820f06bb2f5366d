#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Sets the platform layer up when it is made, and reads the player's profile as soon as the
/// platform is ready and nothing blocks loading. It does for the main scene what the title screen's
/// account loader does.
class PlatformStartup : public Component {
 public:
  REFLECT(PlatformStartup, Component);

  /// The profile has been asked for.
  bool ProfileRequested() const { return profileRequested; }

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  bool profileRequested = false;
};

}  // namespace skerwind
