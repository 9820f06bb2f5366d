/*
 * Hashes event names into ids and reads a parameter's gain and pitch curves.
 */
#include "engine/audio/sound_event.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Needs the points in ascending order of value. With (0, 0) and (1, 12), a value of 0.25 gives 3.
// The search is strict, so `next` lies above `from` and the division is never by zero.
float Map(const SoundEvent::Parameter::Mapping& points, float value, float whenEmpty) {
  if (points.empty()) return whenEmpty;
  const auto next = std::ranges::find_if(points, [&](auto point) { return point.first > value; });
  if (next == points.begin()) return next->second;
  if (next == points.end()) return points.back().second;
  const auto [from, result] = *std::prev(next);
  return std::lerp(result, next->second, (value - from) / (next->first - from));
}

}  // namespace

int SoundEventId(std::string_view name) {
  constexpr std::uint32_t kFnvBasis = 2166136261u;
  constexpr std::uint32_t kFnvPrime = 16777619u;
  if (name.empty()) return 0;
  std::uint32_t hash = kFnvBasis;
  for (const unsigned char letter : name) hash = (hash ^ letter) * kFnvPrime;
  // 0 is kept for the empty name, so a hash of 0 becomes 1.
  return hash == 0 ? 1 : static_cast<int>(hash);
}

float SoundEvent::Parameter::GainAt(float value) const { return Map(gain, value, 1); }

float SoundEvent::Parameter::PitchAt(float value) const { return Map(pitch, value, 0); }

}  // namespace engine
