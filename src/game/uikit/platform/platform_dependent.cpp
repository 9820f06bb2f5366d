/*
 * Switches an object on or off to suit the kind of device, first on creation and again after each
 * platform change.
 */
#include "game/uikit/platform/platform_dependent.h"

namespace skerwind {

DECLARE(PlatformDependent) { FIELDS(targetPlatform); }

void PlatformDependent::OnGameAwake() {
  OnPlatformChanged();
  // OnCreate and OnGameAwake both come here, but subscribe once.
  if (!std::exchange(init, true))
    Platform::onPlatformUpdated.Add(this, &PlatformDependent::OnPlatformChanged);
}

void PlatformDependent::OnDestroy() {
  Platform::onPlatformUpdated.Remove(this, &PlatformDependent::OnPlatformChanged);
}

void PlatformDependent::OnPlatformChanged() {
  sceneObject->SetActive(Platform::Is(targetPlatform));
}

}  // namespace skerwind
