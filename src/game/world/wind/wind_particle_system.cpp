#include "game/world/wind/wind_particle_system.h"

namespace skerwind {

DECLARE(WindParticleSystem) { FIELDS(timeStep, amount); }

void WindParticleSystem::Warmup(int iterations, float timeScale) {
  for (int i = 0; i < iterations; ++i) Redraw(timeStep * timeScale);
}

void WindParticleSystem::Redraw(float dt) {
  simulatedTime += dt;
  alternate = !alternate;
}

void WindParticleSystem::SetInterpolate(float interpolate) {
  interpolator = (alternate ? 1.0f : 0.0f) + interpolate;
}

}  // namespace skerwind
