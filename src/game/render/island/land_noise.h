#pragma once

#include "game/prelude.h"

namespace skerwind {

/// Bakes the land's noise lattice on the graphics device the first time there is one, and makes
/// it the shaders' `_NoiseLattice`: the land reads the hashes of its value noise from it rather
/// than working out four sines for each noise of each pixel (content/shaders/land_noise.glsl).
void PublishLandNoise();

}  // namespace skerwind
