#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Rain or snow that the wind carries. The weather sets how much falls, and has it advanced and
/// blended between its two latest steps.
class WindParticleSystem : public Component {
 public:
  REFLECT(WindParticleSystem, Component);

  /// Runs the simulation ahead, so that a level starts in weather that has been falling for a
  /// while.
  void Warmup(int iterations, float timeScale);
  /// One step of `dt` seconds; the two buffers change places.
  void Redraw(float dt);
  /// Where between the last two steps to draw, from 0 to 1.
  void SetInterpolate(float interpolate);

  float Interpolator() const { return interpolator; }
  bool Alternate() const { return alternate; }
  float SimulatedTime() const { return simulatedTime; }

  float timeStep = 0.1f;
  /// How much falls, from 0 to 1.
  float amount = 0;

 private:
  bool alternate = false;
  float interpolator = 0;
  float simulatedTime = 0;
};

}  // namespace skerwind
