/*
 * Fits a canvas to the current platform in two parts: the scaler's mode and reference resolution,
 * and the anchors of a safe-zone element that keep content off the screen's edges. A platform
 * change redoes both, while changes of user settings or of the phone's safe zone redo only the
 * anchors. All margins are fractions of the screen and end in `SetSafeZoneNormalized`.
 */
#include "game/uikit/platform/platform_canvas_scaler.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "game/platform/device/mobile_screen_detector.h"
#include "game/platform/device/platform.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/layout/child_layouts.h"

namespace skerwind {
namespace {

constexpr Vec2 kPhoneReference(1280, 720);
constexpr Vec2 kStandardReference(1920, 1080);
constexpr Vec2 kLargestReference(2560, 1440);

}  // namespace

DECLARE(PlatformCanvasScaler) {
  FIELDS(safeZoneScaler, pcShrinkFactor, phoneScale, iosNotchBehaviourLeft, iosNotchBehaviourRight,
         offsetForIOSHomeBar, scaleMode);
}

void PlatformCanvasScaler::OnGameAwake() {
  // Fetched first, because `UpdatePlatform` writes to it at once.
  scaler = GetComponent<CanvasScaler>();
  UpdatePlatform();
  Platform::onPlatformUpdated.Add(this, &Self::UpdatePlatform);
  UserSettings::onUpdated.Add(this, &Self::UpdateUserSettings);
  MobileScreenDetector::onSafeZoneChanged.Add(this, &Self::UpdateMobileSafeZone);
}

void PlatformCanvasScaler::OnDestroy() {
  // The events are static and outlive this component, so each subscription has to be taken back.
  Platform::onPlatformUpdated.Remove(this, &Self::UpdatePlatform);
  UserSettings::onUpdated.Remove(this, &Self::UpdateUserSettings);
  MobileScreenDetector::onSafeZoneChanged.Remove(this, &Self::UpdateMobileSafeZone);
}

void PlatformCanvasScaler::UpdatePlatform() {
  const bool handheld = Platform::Is(EPlatform::SwitchHandheld);
  scaler->mode = handheld ? CanvasScaler::Mode::ConstantPixelSize : CanvasScaler::Mode::Expand;
  if (!handheld) scaler->referenceResolution = ReferenceResolution();
  // Comes before the safe zone is set, so that the layouts forced there work with the new canvas
  // size.
  Canvas::FitAllToScreen();

  if (handheld) {
    UpdateSafeArea(1);
  } else if (Platform::Is(EPlatform::Phone)) {
    UpdateMobileSafeZone(MobileScreenDetector::SafeZone(), MobileScreenDetector::Orientation());
  } else {
    UpdateUserSettings();
  }
}

void PlatformCanvasScaler::UpdateMobileSafeZone(Vec4 safeZone,
                                                DeviceOrientation deviceOrientation) {
  if (Platform::Is(EPlatform::IOSPhone)) {
    // `Mirrored` keeps both insets, `Ignore` clears both, and any other value keeps only the notch
    // side: insets of 0.05 and 0.05 become 0.05 and 0.
    const auto useInsets = [](NotchBehavior behaviour, float& notchSide, float& otherSide) {
      if (behaviour != NotchBehavior::Mirrored) otherSide = 0;
      if (behaviour == NotchBehavior::Ignore) notchSide = 0;
    };
    if (deviceOrientation == DeviceOrientation::LandscapeRight)
      useInsets(iosNotchBehaviourRight, safeZone.y, safeZone.x);
    if (deviceOrientation == DeviceOrientation::LandscapeLeft)
      useInsets(iosNotchBehaviourLeft, safeZone.x, safeZone.y);
    if (!offsetForIOSHomeBar) safeZone.w = 0;
  }
  SetSafeZoneNormalized(safeZone.x, safeZone.y, safeZone.z, safeZone.w);
}

void PlatformCanvasScaler::SetSafeZoneNormalized(float left, float right, float top, float bottom) {
  if (!safeZoneScaler) return;
  // Right and top are distances from the far edges: left 0.05, right 0, top 0 and bottom 0.03 give
  // anchors from (0.05, 0.03) to (1, 1).
  safeZoneScaler->SetAnchors({left, bottom}, {1 - right, 1 - top});
  ForceChildLayoutUpdates(*safeZoneScaler);
}

void PlatformCanvasScaler::UpdateSafeArea(float safeArea) {
  // Saved settings can also arrive here on a handheld, where the full screen is used regardless.
  if (Platform::Is(EPlatform::SwitchHandheld)) safeArea = 1;
  // Stores the new value and compares it with the old one, which spares a layout pass when nothing
  // changed.
  if (std::exchange(displaySafeArea, safeArea) == safeArea) return;
  // What is left out is split between opposite edges: 0.9 gives a margin of 0.05 on each side.
  const float margin = (1 - safeArea) / 2;
  SetSafeZoneNormalized(margin, margin, margin, margin);
}

Vec2 PlatformCanvasScaler::ReferenceResolution() const {
  // A `phoneScale` of 2 gives a reference of 640 by 360; as a divisor it must not be 0.
  if (Platform::Is(EPlatform::Phone)) return kPhoneReference / phoneScale;
  const bool desktop = Platform::Is(EPlatform::PC) && scaleMode == PCScaleMode::Desktop;
  // A `pcShrinkFactor` of 0.5 gives 2240 by 1260; outside desktop mode the factor is 0 and the
  // result is 1920 by 1080.
  return Lerp(kStandardReference, kLargestReference, desktop ? pcShrinkFactor : 0);
}

void PlatformCanvasScaler::UpdateUserSettings() {
  // Does nothing until the settings exist; on mobile the margins come from the screen detector
  // instead.
  if (Profile::userSettings && !Platform::Is(EPlatform::Mobile))
    UpdateSafeArea(Profile::userSettings->DisplaySafeArea());
}

}  // namespace skerwind
