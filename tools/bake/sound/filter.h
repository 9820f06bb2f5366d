#pragma once

#include <algorithm>

#include "bake/sound/signal.h"

namespace bake {

/// A two-pole state-variable filter, which stays stable however fast it is swept.
class Filter {
 public:
  /// The band output has unit gain at its centre.
  struct Outputs {
    float low, band, high;
  };

  static constexpr float kFlat = 0.707f;  ///< The highest q without a resonant peak.

  void Tune(float hertz, float q) {
    slope = std::tan(kPi * std::clamp(hertz / kRate, 0.0001f, 0.47f));
    damping = 1 / q;
    feedback = 1 / (1 + slope * (slope + damping));
  }

  Outputs Step(float input) {
    const float high = (input - (damping + slope) * bandState - lowState) * feedback;
    const float band = slope * high + bandState;
    const float low = slope * band + lowState;
    bandState = band + slope * high;
    lowState = low + slope * band;
    return {low, band * damping, high};
  }

 private:
  float slope = 0, damping = 1, feedback = 1;
  float bandState = 0, lowState = 0;
};

}  // namespace bake
