#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/shader.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

/// Takes one picture of its island's land and houses from straight above on first entry, which
/// every entry publishes for the shaders that look things up by place on the island.
class TopdownCamera : public IslandComponent,
                      public IIslandFirstEnter,
                      public IIslandEnter,
                      public IIslandDestroyEntered,
                      public IImageEffect {
 public:
  REFLECT(TopdownCamera, IslandComponent);

  static constexpr int kPictureSize = 256;
  static constexpr Color kClearColor{0.5f, 1, 0.5f, 0};

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  void OnIslandDestroyEntered(Ref<Island> island) override;
  void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;

  Ref<Camera> cameraRef;
  Ref<RenderTexture> rendTex;
  Ref<Shader> shader;
  Ref<Shader> blitShader;

 private:
  Ref<Material> blitMaterial;
};

}  // namespace skerwind
