#pragma once

#include <cstdint>
#include <random>

namespace bake {

/// Chance that comes out the same in every build.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : generator(seed) {}

  float Between(float low, float high) {
    return low + (high - low) * static_cast<float>(generator()) / 0x1p32f;
  }
  float Signed() { return Between(-1, 1); }

 private:
  std::mt19937 generator;
};

}  // namespace bake
