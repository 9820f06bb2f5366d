/*
 * Hands a sprite's ready geometry to the draw list with its placement, tint and texture, mirrored
 * as the flip flags ask.
 */
#include "engine/gfx/sprite_renderer.h"

#include "engine/gfx/draw_list.h"

namespace engine {

DECLARE(SpriteRenderer) { FIELDS(sprite, color, flipX, flipY); }

Mat4 SpriteRenderer::FlipMatrix() const { return ScaleMatrix({flipX ? -1 : 1, flipY ? -1 : 1, 1}); }

Bounds SpriteRenderer::LocalBounds() const {
  return sprite ? sprite->GetBounds().Transformed(FlipMatrix()) : Bounds();
}

void SpriteRenderer::CollectDraws(const Camera&, DrawList& list) {
  if (!sprite) return;
  // The flip stands on the right, so it mirrors about the pivot before the object's transform
  // applies.
  AddAsSprite({.geometry = &sprite->GetGeometry(),
               .matrix = transform->LocalToWorld() * FlipMatrix(),
               .tint = color,
               .texture = sprite->GetTexture().Get()},
              list);
}

}  // namespace engine
