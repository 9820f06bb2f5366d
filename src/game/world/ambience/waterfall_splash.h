#pragma once

#include "engine/core/component.h"
#include "engine/gfx/camera.h"
#include "game/prelude.h"

namespace skerwind {

/// The foot of a waterfall, which the island's ambience listens to. It measures how much of itself
/// the camera can see, and fades its share of the waterfall sound towards that.
class WaterfallSplash : public Component {
 public:
  REFLECT(WaterfallSplash, Component);

  enum class Visibility { Hidden, Partial, Visible };

  /// The loudness that a visibility fades towards.
  static float TargetOf(Visibility visibility);

  /// Casts from the camera to the splash, a thin ray and a sphere of `radius`, against what hides
  /// waterfalls: nothing in the sphere's way is `Visible`, both hit is `Hidden`, else `Partial`.
  void UpdateVisibility(const Camera& camera);
  void Update() override;

  float radius = 0.3f;
  Visibility visibility = Visibility::Hidden;
  float volume = 0;
};

}  // namespace skerwind
