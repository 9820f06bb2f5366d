#pragma once

#include <utility>
#include <vector>

#include "bake/sound/dice.h"

namespace bake {

/// A value that changes over time, through points of (seconds, value).
struct Contour {
  std::vector<std::pair<float, float>> points;

  /// Moves between -1 and 1, to a new level about `rate` times a second.
  static Contour Wandering(float rate, float seconds, Dice& dice);

  /// Eases from point to point, and holds the first and last values beyond them.
  float At(float seconds) const;
};

}  // namespace bake
