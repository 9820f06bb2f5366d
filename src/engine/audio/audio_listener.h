#pragma once

#include "engine/core/component.h"

namespace engine {

/// Where positional sounds are heard from. Without one they all come from straight ahead.
class AudioListener : public Component {
 public:
  REFLECT(AudioListener, Component);

  /// The one enabled last.
  static Ref<AudioListener> Current();

  /// From -1 (left) to 1. It follows the offset to the side rather than the angle, because a far
  /// camera sees everything at nearly the same angle.
  float PanOf(Vec3 position) const;

  void OnEnable() override;
  void OnDisable() override;

  float panWidth = 8;      ///< The offset to the side at which a sound is panned furthest.
  float widestPan = 0.7f;  ///< Below 1, so that both ears always hear something.
};

}  // namespace engine
