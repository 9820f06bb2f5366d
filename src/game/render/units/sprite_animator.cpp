#include "game/render/units/sprite_animator.h"

#include <cmath>

#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"

namespace skerwind {

DECLARE(SpriteAnimator) { FIELDS(sprite, sprite2, aimer); }

void SpriteAnimator::OnCreate() {
  if (!sprite) sprite = GetSprite();
  BatchedSprite::OnCreate();
  SetSprite2(sprite2);
}

void SpriteAnimator::OnEnable() {
  if (aimer) aimer->SetLocalRotation(Quat(1, 0, 0, 0));
}

void SpriteAnimator::LateUpdate() {
  if (lastSprite == sprite) return;
  SetSprite(sprite);
  lastSprite = sprite;
}

void SpriteAnimator::SetSprite2(Ref<Sprite> value) {
  if (!value) return;
  sprite2 = value;
  const Ref<Texture> sheet = value->GetTexture();
  // The block too, so that a later commit of the block (as on selection) keeps the part sheet.
  block.SetTexture("_PartTex", sheet);
  if (pass) pass->properties.SetTexture("_PartTex", sheet);
  const Rect r = value->TextureRect();
  const Vec2Int size = sheet->Size();
  const int rowUnit = std::max(1, size.y / 256);
  const int columnUnit = std::max(1, size.x / 256);
  Color32 c(GetColor());
  c.r = static_cast<std::uint8_t>(static_cast<int>(r.y) / rowUnit);
  c.g = static_cast<std::uint8_t>(static_cast<int>(r.x) / columnUnit);
  SetColor(Color(c));
}

int SpriteAnimator::GetMaterialKey() {
  const Ref<Sprite> frame = sprite ? sprite : GetSprite();
  const Texture* sheet = frame ? frame->GetTexture().Get() : nullptr;
  const Texture* parts = sprite2 ? sprite2->GetTexture().Get() : nullptr;
  const auto key = std::hash<const void*>()(sheet) * 31 + std::hash<const void*>()(parts);
  return static_cast<int>(key ^ (key >> 32));
}

PropertySet SpriteAnimator::GetMaterialPropertyBlock() {
  PropertySet set;
  const Ref<Sprite> frame = sprite ? sprite : GetSprite();
  if (frame) set.SetTexture("_MainTex", frame->GetTexture());
  if (sprite2) set.SetTexture("_PartTex", sprite2->GetTexture());
  return set;
}

}  // namespace skerwind
