/*
 * Keeps the accepted landscape side and the cutout insets in file-level variables, which the
 * static getters read. OnGameAwake and Update refresh the orientation, and MeasureAndAnnounce then
 * recomputes the insets and raises the event. Since this state outlives the component, it is
 * cleared at Phase::Reset.
 */
#include "game/platform/device/mobile_screen_detector.h"

#include "engine/core/world.h"
#include "engine/gfx/screen.h"

namespace skerwind {
namespace {

constexpr DeviceOrientation kAllowedOrientations[] = {DeviceOrientation::LandscapeLeft,
                                                      DeviceOrientation::LandscapeRight};

Vec4 safeZone;
DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;

const RegisterSystem kForgetScreen(Phase::Reset, [] {
  safeZone = {};
  deviceOrientation = DeviceOrientation::Unknown;
});

}  // namespace

DECLARE(MobileScreenDetector) {}

Vec4 MobileScreenDetector::SafeZone() { return safeZone; }

DeviceOrientation MobileScreenDetector::Orientation() { return deviceOrientation; }

std::string MobileScreenDetector::SafeZoneText() {
  return fmt::format("{:.3f}, {:.3f}, {:.3f}, {:.3f}", safeZone.x, safeZone.y, safeZone.z,
                     safeZone.w);
}

void MobileScreenDetector::OnGameAwake() {
  // GetDeviceOrientation falls back to the stored value, so without this a device held upright at
  // set-up would keep a stale side.
  deviceOrientation = DeviceOrientation::Unknown;
  deviceOrientation = GetDeviceOrientation();
  MeasureAndAnnounce();
}

void MobileScreenDetector::Update() {
  const DeviceOrientation accepted = GetDeviceOrientation();
  // The new side is stored before the event is raised. Going from LandscapeLeft to upright and
  // back announces nothing, as upright still counts as LandscapeLeft.
  if (std::exchange(deviceOrientation, accepted) != accepted) MeasureAndAnnounce();
}

DeviceOrientation MobileScreenDetector::GetDeviceOrientation() {
  const DeviceOrientation reported = Device::Current().orientation;
  return std::ranges::count(kAllowedOrientations, reported) > 0 ? reported : deviceOrientation;
}

void MobileScreenDetector::MeasureAndAnnounce() {
  const Device& device = Device::Current();
  // A left cutout of 100 on a screen 2000 wide gives 0.05.
  safeZone =
      Vec4(device.leftCutout, device.rightCutout, 0, 0) / static_cast<float>(Screen::Width());
  onSafeZoneChanged(safeZone, deviceOrientation);
}

}  // namespace skerwind
