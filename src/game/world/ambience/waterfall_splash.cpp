/*
 * Casts toward a waterfall's foot to sort it into three grades of visibility, then eases its
 * volume toward that grade's loudness.
 */
#include "game/world/ambience/waterfall_splash.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/foundation/scene/layer_master.h"

namespace skerwind {

DECLARE(WaterfallSplash) { FIELDS(radius); }

float WaterfallSplash::TargetOf(Visibility visibility) {
  switch (visibility) {
    case Visibility::Hidden:
      return 0.075f;
    case Visibility::Partial:
      return 0.15f;
    case Visibility::Visible:
      return 0.2f;
  }
  throw std::logic_error(fmt::format("Unknown enum {}", static_cast<int>(visibility)));
}

void WaterfallSplash::UpdateVisibility(const Camera& camera) {
  const Vec3 at = transform->Position();
  const Vec3 viewport = camera.WorldToViewportPoint(at);
  const Ray ray = camera.ViewportPointToRay(Vec2(viewport.x, viewport.y));
  // Measured from the ray's own origin, so the casts reach as far as the splash and ignore what
  // lies beyond it.
  const float distance = Length(at - ray.origin);
  const LayerMask mask = LayerMaster::waterfallVisibilityMask;
  const bool thin = static_cast<bool>(Physics::Raycast(ray, distance, mask));
  const bool thick = static_cast<bool>(Physics::SphereCast(ray, radius, distance, mask));
  if (!thick) {
    visibility = Visibility::Visible;
  } else {
    visibility = thin ? Visibility::Hidden : Visibility::Partial;
  }
}

void WaterfallSplash::Update() {
  // Moves 2.5 a second in game time: from hidden to visible, 0.075 to 0.2, takes 0.05 seconds.
  volume = MoveTowards(volume, TargetOf(visibility), 2.5f * Time::Delta());
}

}  // namespace skerwind
