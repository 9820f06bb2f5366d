/*
 * Scales the object each frame by a curve sampled over unscaled time, working from the scale
 * stored at creation so that pulses do not add up.
 */
#include "game/uikit/visibility/simple_bouncer.h"

#include <cmath>

#include "engine/core/time.h"

namespace skerwind {

DECLARE(SimpleBouncer) { FIELDS(period, magnitude, profile); }

void SimpleBouncer::SetBounce(bool value) {
  SetEnabled(value);
  if (!value && originalScale != Vec3(0)) transform->SetLocalScale(originalScale);
}

void SimpleBouncer::OnEnable() { startTime = Time::UnscaledNow(); }

void SimpleBouncer::Update() {
  const float cycles = (Time::UnscaledNow() - startTime) / period;
  // With a period of 2, 5 seconds make 2.5 cycles and t is 0.5.
  const float t = cycles - std::floor(cycles);
  transform->SetLocalScale(originalScale * (1 + profile.Evaluate(t) * magnitude));
}

}  // namespace skerwind
