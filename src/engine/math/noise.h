#pragma once

namespace engine {

/// Smooth gradient noise in 0..1 with features about one unit wide; 0.5 where both coordinates are
/// whole. It draws nothing from any random stream.
float PerlinNoise(float x, float y);

}  // namespace engine
