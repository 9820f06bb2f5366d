#include "game/render/units/batched_sprite.h"

#include "engine/gfx/sprite_renderer.h"

namespace skerwind {

DECLARE(BatchedSprite) {}

Ref<SpriteRenderer> BatchedSprite::Renderer() {
  if (!renderer) renderer = GetComponent<SpriteRenderer>();
  return renderer;
}

Color BatchedSprite::GetColor() {
  if (const Ref<SpriteRenderer> drawn = Renderer()) return drawn->color;
  return color;
}

void BatchedSprite::SetColor(Color value) {
  if (value == GetColor()) return;
  color = value;
  if (const Ref<SpriteRenderer> drawn = Renderer()) drawn->color = value;
}

}  // namespace skerwind
