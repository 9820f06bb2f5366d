#pragma once

#include "engine/core/component.h"
#include "game/foundation/records/platform_variant_settings.h"

namespace skerwind {

/// Scales one element by a factor that depends on the kind of device.
class PlatformUIScaler : public Component {
 public:
  REFLECT(PlatformUIScaler, Component);

  struct Settings {
    REFLECT_FIELDS(Settings, UIScale);
    float UIScale = 1;
  };

  void OnCreate() override;

  PlatformVariantSettings<Settings> platformSettings;

 private:
  void UpdateScale();
};

}  // namespace skerwind
