#pragma once

#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"

namespace engine {

/// Draws a sprite in its object's xy plane, with the sprite's texture as "_MainTex" and `color` as
/// the vertex colour. Without a material it uses the shader "sprite".
class SpriteRenderer : public Renderer {
 public:
  REFLECT(SpriteRenderer, Renderer);

  Bounds LocalBounds() const override;
  void CollectDraws(const Camera& camera, DrawList& list) override;

  Ref<Sprite> sprite;
  Color color = kWhite;
  bool flipX = false;  ///< About the pivot.
  bool flipY = false;

 private:
  Mat4 FlipMatrix() const;
};

}  // namespace engine
