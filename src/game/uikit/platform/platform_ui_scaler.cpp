#include "game/uikit/platform/platform_ui_scaler.h"

namespace skerwind {

DECLARE(PlatformUIScaler) { FIELDS(platformSettings); }

void PlatformUIScaler::OnCreate() {
  UpdateScale();
  platformSettings.onUpdated.Add(this, &PlatformUIScaler::UpdateScale);
}

void PlatformUIScaler::UpdateScale() {
  // Depth stays 1: the canvas reads an element's z scale as its brightness.
  const float scale = platformSettings.Get().UIScale;
  transform->SetLocalScale({scale, scale, 1});
}

}  // namespace skerwind
