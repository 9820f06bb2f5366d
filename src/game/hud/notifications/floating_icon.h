#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// An icon that rises over something on the island for a moment, following it.
class FloatingIcon : public Component {
 public:
  REFLECT(FloatingIcon, Component);

  /// Shows `icon` at `target`, following it until the icon's time is up.
  void Setup(Ref<Sprite> icon, Ref<Transform> target);
  void LateUpdate() override;

  float lifetime = 1.5f;  ///< Seconds.
  Ref<Sprite> sprite;
  Ref<Transform> follow;
};

}  // namespace skerwind
