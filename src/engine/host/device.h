#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {

enum class HostPlatform { Linux, Windows, Mac, Android, IOS, PS4, XboxOne, Switch, Other };

enum class DeviceOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  FaceUp,
  FaceDown,
};

/// What the machine says about itself. The defaults describe a Linux desktop.
struct Device {
  HostPlatform platform = HostPlatform::Linux;
  float dpi = 0;  ///< Pixels to the inch; 0 when the machine does not say.
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  float leftCutout = 0;   ///< Pixels between the screen's left edge and its safe area.
  float rightCutout = 0;  ///< The same on the right.
  std::string operatingSystem = "Linux";
  int processorMhz = 0;  ///< 0 when the machine does not say.
  int openGlEsVersion = 3;

  /// The device that the game runs on. Assign to it before the game starts to play as another.
  static Device& Current();

  /// "desktop", "phone" or "tablet", with the density at which `screenSize` pixels cover such a
  /// device's screen. Throws `std::invalid_argument` for any other name.
  static Device Named(std::string_view name, glm::ivec2 screenSize);
};

}  // namespace engine
