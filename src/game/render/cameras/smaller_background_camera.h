#pragma once

#include "engine/gfx/camera.h"
#include "game/prelude.h"

namespace skerwind {

/// On a low-end device, takes the layer "Background" over from the camera above it, and draws it
/// behind that camera's view at a fraction of the resolution. Elsewhere it switches its object off.
class SmallerBackgroundCamera : public Component {
 public:
  REFLECT(SmallerBackgroundCamera, Component);

  void OnStart() override;
  void Update() override;
  void OnDestroy() override { Destroy(renderTexture); }

  float scaling = 0.3f;
  /// When positive, it draws this many frames and afterwards only when the view has changed.
  int numFramesToRender = -1;

 private:
  bool HasViewChanged() const;
  void CopyLens();

  int framesRendered = 0;
  Ref<Camera> srcCamera;
  Ref<Camera> myCamera;
  Ref<RenderTexture> renderTexture;
};

}  // namespace skerwind
