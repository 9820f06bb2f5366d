#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/host/device.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/render/canvas/pc_scale_mode.h"

namespace engine {
class CanvasScaler;
}

namespace skerwind {

/// Sets up the `CanvasScaler` on its object for the kind of device, and keeps the interface clear
/// of a phone's notch and of a television's rim.
class PlatformCanvasScaler : public CanvasElement, public IGameSetup {
 public:
  REFLECT(PlatformCanvasScaler, CanvasElement);

  enum class NotchBehavior { Mirrored, NotchSideOnly, Ignore };

  void OnGameAwake() override;
  void OnDestroy() override;

  void UpdatePlatform();
  /// `safeZone` holds the left, right, top and bottom insets, as shares of the screen.
  void UpdateMobileSafeZone(Vec4 safeZone, DeviceOrientation deviceOrientation);
  void SetSafeZoneNormalized(float left, float right, float top, float bottom);
  /// Centres the safe zone on that share of the screen, unless it was the last one asked for.
  void UpdateSafeArea(float safeArea);

  Ref<RectTransform> safeZoneScaler;  ///< Optional. The child that holds the interface.
  float pcShrinkFactor = 1;  ///< 0 lays a desktop out at 1920 by 1080, and 1 at 2560 by 1440.
  float phoneScale = 1;      ///< Above 1, a phone's interface is larger.
  NotchBehavior iosNotchBehaviourLeft = NotchBehavior::Mirrored;
  NotchBehavior iosNotchBehaviourRight = NotchBehavior::Mirrored;
  bool offsetForIOSHomeBar = true;
  PCScaleMode scaleMode = PCScaleMode::Desktop;

 private:
  Vec2 ReferenceResolution() const;
  void UpdateUserSettings();

  Ref<CanvasScaler> scaler;
  float displaySafeArea = 0;
};

}  // namespace skerwind
