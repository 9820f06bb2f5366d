/*
 * Describes the machine the game plays as: one shared, assignable object, and named presets built
 * afresh from a screen size.
 */
#include "engine/host/device.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <stdexcept>

namespace engine {
namespace {

constexpr float kPhoneDiagonalInches = 6.1f;
constexpr float kTabletDiagonalInches = 10.1f;
constexpr int kHandheldMhz = 2400;

// Density is the diagonal in pixels over the diagonal in inches: 1920 x 1080 is about 2203 pixels
// across, so a phone gets about 361 and a tablet about 218.
Device Handheld(float diagonalInches, glm::ivec2 screenSize) {
  return {.platform = HostPlatform::Android,
          .dpi = glm::length(glm::vec2(screenSize)) / diagonalInches,
          .orientation = DeviceOrientation::LandscapeLeft,
          .operatingSystem = "Android 13 / API-33",
          .processorMhz = kHandheldMhz};
}

}  // namespace

Device& Device::Current() {
  static Device device;
  return device;
}

Device Device::Named(std::string_view name, glm::ivec2 screenSize) {
  if (name == "desktop") return {};
  if (name == "phone") return Handheld(kPhoneDiagonalInches, screenSize);
  if (name == "tablet") return Handheld(kTabletDiagonalInches, screenSize);
  throw std::invalid_argument(
      fmt::format("unknown device '{}': choose desktop, phone or tablet", name));
}

}  // namespace engine
