#pragma once

#include "engine/gfx/camera.h"
#include "game/prelude.h"

namespace skerwind {

/// On a low-end device with a sharp screen, makes its camera draw fewer pixels and stretches them
/// back. Elsewhere it removes itself.
class SmallerRenderCamera : public Component {
 public:
  REFLECT(SmallerRenderCamera, Component);

  static inline float renderScaleInUse = 1;

  void OnStart() override;
  void OnDestroy() override;

  float renderScale = 0.78f;

 private:
  void CreateDisplayCamera();

  Ref<RenderTexture> renderTexture;
  Ref<Camera> myCamera;
  Ref<Camera> newCamera;
};

}  // namespace skerwind
