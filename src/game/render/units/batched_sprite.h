#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/prelude.h"

namespace engine {
class SpriteRenderer;
}

namespace skerwind {

/// A sprite of a unit (its shadow, its animated picture, a pike) drawn by the sprite renderer on
/// its object, whose colour carries data to the unit shader: grass in alpha, damage in blue.
class BatchedSprite : public Component {
 public:
  REFLECT(BatchedSprite, Component);

  Color GetColor();
  /// Written through only when it differs.
  void SetColor(Color value);

 protected:
  Ref<SpriteRenderer> Renderer();

 private:
  Ref<SpriteRenderer> renderer;
  Color color{1, 1, 1, 1};
};

}  // namespace skerwind
