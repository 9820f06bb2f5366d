/*
 * Evaluates a track by finding the first key after the given time and working from it and the key
 * before. Numbers ease between the two, while switched values stay at the earlier key. Both need
 * at least one key, as they read one without checking.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {
namespace {

float Eased(Ease ease, float t) {
  constexpr float kOvershoot = 1.7f;
  const float left = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Step:
      return 0;
    case Ease::Smooth:
      return SmoothStep(0, 1, t);
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1 - left * left;
    case Ease::Back:
      // Runs from 0 to 1 but overshoots on the way: t = 0.5 gives 1 + 0.25 * (1.7 - 1.35) =
      // 1.0875, hence the unclamped lerp in `NumberTrack::At`.
      return 1 + left * left * (kOvershoot - (kOvershoot + 1) * left);
  }
}

template <class Key>
auto FirstAfter(const std::vector<Key>& keys, float time) {
  return std::ranges::find_if(keys, [time](const Key& key) { return key.time > time; });
}

}  // namespace

float NumberTrack::At(float time) const {
  const auto next = FirstAfter(keys, time);
  if (next == keys.begin()) return next->value;
  const Key& last = *std::prev(next);
  if (next == keys.end()) return last.value;
  // The divisor is above 0, since last.time <= time < next->time.
  const float along = (time - last.time) / (next->time - last.time);
  return LerpUnclamped(last.value, next->value, Eased(next->ease, along));
}

const void* SwitchTrack::At(float time) const {
  const auto next = FirstAfter(keys, time);
  return (next == keys.begin() ? next : std::prev(next))->value.get();
}

}  // namespace engine
