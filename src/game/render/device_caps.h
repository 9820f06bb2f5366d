#pragma once

#include "engine/host/device.h"
#include "game/prelude.h"

/// Tells weak devices, on which the game cuts work, from the rest.
namespace skerwind::DeviceCaps {

enum class DeviceClass { Ordinary, LowEnd, VeryLowEnd };

DeviceClass Classify(const Device& device, std::string_view graphicsName);

/// A very low-end device is low-end too.
bool IsLowendDevice();
bool IsVeryLowendDevice();
bool HasLowResolutionScreen();

}  // namespace skerwind::DeviceCaps
