#include "game/render/units/sprite_animator.h"

#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(SpriteAnimator) { FIELDS(sprite2, aimer); }

void SpriteAnimator::OnCreate() { SetSprite2(sprite2); }

void SpriteAnimator::SetSprite2(Ref<Sprite> value) {
  if (!value) return;
  sprite2 = value;
  Color color = GetColor();
  const Rect cell = value->UvRect();
  color.r = cell.x;
  color.g = cell.y;
  SetColor(color);
}

}  // namespace skerwind
