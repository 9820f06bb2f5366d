#pragma once

#include "game/render/units/batched_sprite.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// The animated picture of a unit. Clips write its sprite; `sprite2` is the part sheet, whose cell
/// the picture's red and green channels name in 1/256 of the sheet.
class SpriteAnimator : public BatchedSprite {
 public:
  REFLECT(SpriteAnimator, BatchedSprite);

  /// Nothing for an absent sprite.
  void SetSprite2(Ref<Sprite> value);

  Ref<Sprite> sprite2;
  Ref<SceneObject> aimer;

  void OnCreate() override;
};

}  // namespace skerwind
