#pragma once

#include "engine/particles/particle_system.h"

namespace engine {

/// Fills `quads` with one quad for each particle (or the octagon round its circle, for round
/// sprites), along the world's axes from the system's position. The second uv set holds the
/// corner from -1 to 1, the third (share of life, size).
void BuildParticleQuads(const ParticleSystem& system, std::span<const Particle> particles,
                        Quat cameraRotation, Geometry& quads);

}  // namespace engine
