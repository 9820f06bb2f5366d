#include "game/uikit/platform/platform_ui_scaler.h"

namespace skerwind {

DECLARE(PlatformUIScaler) { FIELDS(platformSettings); }

void PlatformUIScaler::OnCreate() {
  UpdateScale();
  platformSettings.onUpdated.Add(this, &PlatformUIScaler::UpdateScale);
}

void PlatformUIScaler::UpdateScale() {
  transform->SetLocalScale(Vec3(platformSettings.Get().UIScale));
}

}  // namespace skerwind
