/*
 * Sorts a device into a class from its system's name, graphics name, processor speed and OpenGL ES
 * version. The class is worked out afresh for each question, while the screen test looks at the
 * height alone.
 */
#include "game/render/device_caps.h"

#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/screen.h"

namespace skerwind::DeviceCaps {
namespace {

constexpr int kFastestSlowProcessorMhz = 1499;
constexpr int kLowestOrdinaryScreenHeight = 800;
constexpr std::string_view kOldApiLevel = "-23";
constexpr std::string_view kAncientApiLevels[] = {"-19", "-20", "-21", "-22"};

// Finds a word anywhere in the text, so a system name containing "API-22" matches "-22".
bool Mentions(std::string_view text, std::string_view word) { return text.find(word) != text.npos; }

DeviceClass Get() { return Classify(Device::Current(), Gpu::Name()); }

}  // namespace

DeviceClass Classify(const Device& device, std::string_view graphicsName) {
  if (Mentions(device.operatingSystem, "Android")) {
    if (Mentions(device.operatingSystem, kOldApiLevel)) return DeviceClass::LowEnd;
    for (const std::string_view level : kAncientApiLevels) {
      if (Mentions(device.operatingSystem, level)) return DeviceClass::VeryLowEnd;
    }
    // The two words are sought separately, since other text may stand between them.
    const bool weakGraphics = Mentions(graphicsName, "Adreno") && Mentions(graphicsName, "505");
    // 1499 MHz still counts as slow, 1500 does not.
    if (weakGraphics || device.processorMhz <= kFastestSlowProcessorMhz) return DeviceClass::LowEnd;
  }
  // Reached by other systems too, which are never very low-end.
  return device.openGlEsVersion == 2 ? DeviceClass::LowEnd : DeviceClass::Ordinary;
}

bool IsLowendDevice() { return Get() != DeviceClass::Ordinary; }
bool IsVeryLowendDevice() { return Get() == DeviceClass::VeryLowEnd; }
bool HasLowResolutionScreen() { return Screen::Height() < kLowestOrdinaryScreenHeight; }

}  // namespace skerwind::DeviceCaps
