/*
 * Each draw ends in NextBits, which steps the one state; floats, ranges and shapes are built on
 * top of it. The number and order of draws therefore decide what follows, which is why values are
 * drawn into locals first.
 */
#include "engine/math/random.h"

#include <algorithm>

#include "engine/math/hash.h"

namespace engine {

void RandomGenerator::Seed(int seed) {
  std::uint64_t bits = static_cast<std::uint32_t>(seed);
  for (std::uint32_t& word : state.words) {
    bits = MixBits(bits);
    word = static_cast<std::uint32_t>(bits);
  }
}

void RandomGenerator::SetState(const State& saved) {
  state = saved;
  // An all-zero state would make NextBits return zero forever.
  if (state == State{}) Seed(0);
}

// xoshiro128**. Saved seeds stand for islands and campaigns, so the sequence must never change.
std::uint32_t RandomGenerator::NextBits() {
  auto& [a, b, c, d] = state.words;
  const std::uint32_t result = std::rotl(b * 5, 7) * 9;
  const std::uint32_t shifted = b << 9;
  c ^= a;
  d ^= b;
  b ^= c;
  a ^= d;
  c ^= shifted;
  d = std::rotl(d, 11);
  return result;
}

float RandomGenerator::Value() {
  constexpr float kLargest24Bits = 0xFFFFFF;
  // A float holds 24 bits exactly, so the largest draw gives exactly 1.
  return static_cast<float>(NextBits() >> 8) / kLargest24Bits;
}

float RandomGenerator::Range(float min, float max) {
  const float t = Value();
  // Rounding in the blend may step just past an end.
  return Clamp(min * (1 - t) + max * t, std::min(min, max), std::max(min, max));
}

int RandomGenerator::Range(int min, int max) {
  if (min == max) return min;
  const auto span = static_cast<std::uint64_t>(std::abs(std::int64_t{max} - min));
  // The high half of the product lies in 0..span-1: Range(5, 2) has span 3 and gives 5, 4 or 3.
  const auto offset = static_cast<std::int64_t>(NextBits() * span >> 32);
  return static_cast<int>(min < max ? min + offset : min - offset);
}

Vec2 RandomGenerator::OnUnitCircle() {
  const float angle = Value() * kTau;
  return {std::cos(angle), std::sin(angle)};
}

Vec2 RandomGenerator::InsideUnitCircle() {
  const Vec2 direction = OnUnitCircle();
  // The root spreads points evenly by area, not crowded at the centre.
  return direction * std::sqrt(Value());
}

Vec3 RandomGenerator::OnUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  return {OnUnitCircle() * std::sqrt(1 - z * z), z};
}

Vec3 RandomGenerator::InsideUnitSphere() {
  const Vec3 direction = OnUnitSphere();
  return direction * std::cbrt(Value());
}

Quat RandomGenerator::Rotation() {
  const float share = Value();
  const Vec2 first = OnUnitCircle() * std::sqrt(share);
  // The squared lengths, share and 1 - share, add up to a unit quaternion.
  const Vec2 second = OnUnitCircle() * std::sqrt(1 - share);
  return {first.x, first.y, second.x, second.y};
}

RandomGenerator& Random::Generator() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace engine
