#pragma once

#include <optional>
#include <vector>

#include "engine/core/reflect.h"
#include "game/platform/device/platform.h"

namespace skerwind {

/// The settings for some kinds of device.
template <class T>
struct PlatformSettingsMap {
  REFLECT_FIELDS(PlatformSettingsMap, platform, settings);

  EPlatform platform = EPlatform::Windows;
  T settings{};
};

/// A record of settings with variants, of which the first that names this device is used.
template <class T>
class PlatformVariantSettings {
 public:
  REFLECT_FIELDS(PlatformVariantSettings, defaultValues, platformVariants);

  PlatformVariantSettings() = default;
  PlatformVariantSettings(const PlatformVariantSettings&) = delete;
  PlatformVariantSettings& operator=(const PlatformVariantSettings&) = delete;
  ~PlatformVariantSettings() {
    if (current) Platform::onPlatformUpdated.Remove(this, &Self::OnPlatformUpdated);
  }

  /// Chosen at the first call.
  const T& Get() {
    if (!current) return DetermineAndGetCurrent();
    return *current == kDefault ? defaultValues : platformVariants.at(*current).settings;
  }

  const T& DetermineAndGetCurrent() {
    Platform::onPlatformUpdated.Add(this, &Self::OnPlatformUpdated);
    const auto variant =
        std::ranges::find_if(platformVariants, Platform::Is, &PlatformSettingsMap<T>::platform);
    current = variant == platformVariants.end() ? kDefault : variant - platformVariants.begin();
    return Get();
  }

  void OnPlatformUpdated() {
    const std::optional<int> before = current;
    DetermineAndGetCurrent();
    if (before && before != current) onUpdated();
  }

  T defaultValues{};
  std::vector<PlatformSettingsMap<T>> platformVariants;
  Event<> onUpdated;  ///< A change of platform has chosen other settings.

 private:
  static constexpr int kDefault = -1;

  std::optional<int> current;
};

}  // namespace skerwind
