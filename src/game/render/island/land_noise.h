#pragma once

#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// Bakes the land's noise lattice on the graphics device the first time there is one, and makes
/// it the shaders' `_NoiseLattice`: the land reads the hashes of its value noise from it rather
/// than working out four sines for each noise of each pixel (content/shaders/land_noise.glsl).
void PublishLandNoise();

/// Bakes the turf's noises over the ground of the voxels from (0, 0, 0) to `size` that
/// `voxelToWorld` places, unless they are already baked there, and makes them the shaders'
/// `_TurfNoiseTex` with `_TurfNoiseArea`: turf reads them in one look rather than working out seven
/// noises for each pixel. Without a graphics device the land works them out.
void PublishTurfNoise(const Mat4& voxelToWorld, Vec3Int size);
/// Leaves the land to work turf's noises out, as for an island whose ground was never baked.
void WithdrawTurfNoise();

}  // namespace skerwind
