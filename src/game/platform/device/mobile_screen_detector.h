#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/shared_event.h"
#include "engine/host/device.h"
#include "engine/math/vector.h"
#include "game/gameflow/game_setup_hook.h"

namespace skerwind {

/// Follows which way round a phone or tablet is held in landscape, and how much of the screen's
/// sides its cutouts take. It belongs under the game set-up object.
class MobileScreenDetector : public Component, public IGameSetup {
 public:
  REFLECT(MobileScreenDetector, Component);

  /// At game set-up, and whenever the device is turned to the other landscape side.
  static inline SharedEvent<Vec4, DeviceOrientation> onSafeZoneChanged;

  /// The insets as shares of the screen: left, right, top, bottom. The last two are always 0.
  static Vec4 SafeZone();
  /// The last landscape orientation seen, or `Unknown`.
  static DeviceOrientation Orientation();
  /// For the developer console.
  static std::string SafeZoneText();

  void OnGameAwake() override;
  void Update() override;

 private:
  static DeviceOrientation GetDeviceOrientation();
  static void MeasureAndAnnounce();
};

}  // namespace skerwind
