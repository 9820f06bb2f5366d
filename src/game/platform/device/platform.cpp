/*
 * Translates the host platform into a single EPlatform bit and remembers it until Phase::Reset.
 * The tablet test enters that answer only while it is being settled, so a later change of screen
 * size doesn't turn a phone into a tablet.
 */
#include "game/platform/device/platform.h"

#include <atomic>
#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/screen.h"

namespace skerwind {
namespace {

constexpr float kSmallestTabletInches = 8.3f;
// Zero is no platform's bit, so it can mark the value as not yet settled.
constexpr EPlatform kUnsettled{};

std::atomic<EPlatform> settled = kUnsettled;

const RegisterSystem kForgetPlatform(Phase::Reset, [] { settled = kUnsettled; });

}  // namespace

EPlatform Platform::Current() {
  if (settled == kUnsettled) settled = GetPlatform(Device::Current().platform);
  return settled;
}

bool Platform::Is(EPlatform mask) {
  return (static_cast<int>(Current()) & static_cast<int>(mask)) != 0;
}

bool Platform::IsTablet() {
  const float dpi = Device::Current().dpi;
  // A dpi of 0 counts as no tablet and avoids the division. At 320 dpi, 1600 by 2560 is 5 by 8
  // inches, about 9.4 across, so a tablet.
  return dpi > 0 &&
         std::hypot(Screen::Height() / dpi, Screen::Width() / dpi) >= kSmallestTabletInches;
}

EPlatform Platform::GetPlatform(HostPlatform host) {
  switch (host) {
    case HostPlatform::Mac:
      return EPlatform::Mac;
    case HostPlatform::IOS:
      return IsTablet() ? EPlatform::IOSTablet : EPlatform::IOSPhone;
    case HostPlatform::Android:
      return IsTablet() ? EPlatform::AndroidTablet : EPlatform::AndroidPhone;
    case HostPlatform::Linux:
      return EPlatform::Linux;
    case HostPlatform::PS4:
      return EPlatform::PS4;
    case HostPlatform::XboxOne:
      return EPlatform::XboxOne;
    case HostPlatform::Switch:
      return EPlatform::SwitchHandheld;
    default:
      return EPlatform::Windows;
  }
}

}  // namespace skerwind
