#include "game/render/units/sprite_animator.h"

#include <cmath>

#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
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
  EditBlock().SetTexture("_PartTex", sheet);
  SetPassTexture("_PartTex", sheet);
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
  const Ref<SpriteRenderer> holder = Renderer();
  const Material* material = holder ? holder->GetMaterial().Get() : nullptr;
  const auto hash = [](const void* p) {
    const auto h = std::hash<const void*>()(p);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  };
  // Unsigned, so that the sum wraps round as it should.
  const std::uint32_t key = hash(sheet) * 17u + hash(parts) * 151u +
                            static_cast<std::uint32_t>(parts ? parts->InstanceId() : 0) * 107u +
                            hash(material) * 193u + 9375u;
  return static_cast<int>(key);
}

PropertySet SpriteAnimator::GetMaterialPropertyBlock() {
  const Ref<Sprite> frame = sprite ? sprite : GetSprite();
  // The sprite's own values (a tint, a selection colour) go with it, with both sheets.
  if (frame) EditBlock().SetTexture("_MainTex", frame->GetTexture());
  if (sprite2) EditBlock().SetTexture("_PartTex", sprite2->GetTexture());
  return Block();
}

}  // namespace skerwind
