#pragma once

#include "engine/gfx/camera.h"
#include "game/foundation/access/singleton.h"

namespace skerwind {

class UserSettings;

/// The rig through which every level is seen.
class LevelCamera : public Singleton<LevelCamera> {
 public:
  REFLECT(LevelCamera, Component);

  /// Shows or hides the blood layer for any camera, now and whenever the settings change.
  static void SubscribeToBloodSettings(Ref<Camera> camera);
  static void SetBloodSettings(Ref<Camera> camera, const UserSettings& settings);

  /// As the scene set it, before the blood setting touched it.
  LayerMask CullingMask() const { return cullingMask; }

  void OnCreate() override;

  Ref<Camera> cameraRef;

 private:
  LayerMask cullingMask;
};

}  // namespace skerwind
