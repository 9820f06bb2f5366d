#pragma once

#include "engine/gfx/camera.h"
#include "game/prelude.h"

namespace skerwind {

/// Stretches a texture over its camera's target before that camera draws. The camera must not
/// clear the colour, or it wipes the texture out again.
class CameraRenderImage : public Component, public IPreRender {
 public:
  REFLECT(CameraRenderImage, Component);

  void SetTexture(Ref<Texture> shown) { texture = shown; }

  void OnCreate() override { myCamera = GetComponent<Camera>(); }
  void OnPreRender() override;

 private:
  Ref<Texture> texture;
  Ref<Camera> myCamera;
};

/// A new texture whose sides are the screen's times `scale`.
Ref<RenderTexture> CreateScreenTexture(float scale, DepthBuffer depth);

}  // namespace skerwind
