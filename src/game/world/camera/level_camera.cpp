#include "game/world/camera/level_camera.h"

#include "game/foundation/scene/layer_master.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"

namespace skerwind {

DECLARE(LevelCamera) { FIELDS(cameraRef); }

void LevelCamera::OnCreate() {
  Singleton::OnCreate();
  cullingMask = cameraRef->cullingMask;
  SubscribeToBloodSettings(cameraRef);
}

void LevelCamera::SubscribeToBloodSettings(Ref<Camera> camera) {
  UserSettings::onUpdated.Add(
      camera, [camera](UserSettings& settings) { SetBloodSettings(camera, settings); });
  SetBloodSettings(camera, *Profile::userSettings);
}

void LevelCamera::SetBloodSettings(Ref<Camera> camera, const UserSettings& settings) {
  const LayerMask blood = LayerMaster::blood.Mask();
  LayerMask& mask = camera->cullingMask;
  mask = settings.ShowBlood() ? mask | blood : mask & ~blood;
}

}  // namespace skerwind
