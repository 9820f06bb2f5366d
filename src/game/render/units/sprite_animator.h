#pragma once

#include "engine/gfx/shading/property_set.h"
#include "game/render/units/batched_sprite.h"

namespace engine {
class Texture;
}

namespace skerwind {

/// The animated picture of a unit: a batched sprite that follows `sprite`, which the unit's clips
/// write, and carries a part sprite for the unit shader. Which cell of the part sheet is not
/// passed as uvs but in the red and green vertex channels, in 1/256 of the sheet; blue is the
/// unit's damage and alpha its grass.
class SpriteAnimator : public BatchedSprite {
 public:
  REFLECT(SpriteAnimator, BatchedSprite);

  /// Nothing for an absent sprite.
  void SetSprite2(Ref<Sprite> value);
  void UpdateSprite2() { SetSprite2(sprite2); }
  /// Units whose pictures share sheets and material share a key, and so a corpse object.
  virtual int GetMaterialKey();
  /// The sprite's own shader values, with the frame sheet as "_MainTex" and the part sheet as
  /// "_PartTex".
  PropertySet GetMaterialPropertyBlock();

  Ref<Sprite> sprite;  ///< The current frame.
  Ref<Sprite> sprite2;
  Ref<Transform> aimer;

  void OnCreate() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Ref<Sprite> lastSprite;
};

}  // namespace skerwind
