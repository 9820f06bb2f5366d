/*
 * Evaluates curves through timed keys and builds the common shapes. Evaluate first wraps an
 * outside time, then finds the two keys around it and blends them with Hermite. The search relies
 * on keys sorted by time, an order that AddKey keeps.
 */
#include "engine/math/curve.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace engine {
namespace {

float Wrap(float time, float start, float end, WrapMode mode) {
  // A single key has no length to repeat over. Clamping needs no work here, since Evaluate holds
  // the end values.
  if (mode == WrapMode::Clamp || end <= start) return time;
  const float length = end - start;
  return start +
         (mode == WrapMode::Loop ? Repeat(time - start, length) : PingPong(time - start, length));
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
  if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
  const float span = to.time - from.time;
  const float t = (time - from.time) / span;
  const float rise = to.value - from.value;
  // Tangents are per unit of time while `t` runs from 0 to 1, hence the scaling by the span.
  const float leaving = from.outTangent * span;
  const float arriving = to.inTangent * span;
  // These factors make the cubic meet both values and both slopes. With flat tangents and a rise
  // of 10, they are 30 and -20, so t = 0.5 gives 5.
  const float square = 3 * rise - 2 * leaving - arriving;
  const float cube = leaving + arriving - 2 * rise;
  return from.value + t * (leaving + t * (square + t * cube));
}

float Slope(const Keyframe& from, const Keyframe& to) {
  return to.time == from.time ? 0 : (to.value - from.value) / (to.time - from.time);
}

}  // namespace

Curve Curve::Constant(float startTime, float endTime, float value) {
  return EaseInOut(startTime, value, endTime, value);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  Curve curve;
  // This overload smooths the tangents, so both keys end up with the slope of the line between
  // them.
  curve.AddKey(startTime, startValue);
  curve.AddKey(endTime, endValue);
  return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  Curve curve;
  // The braces pick the Keyframe overload, which leaves the tangents at 0 and the curve flat at
  // both ends.
  curve.AddKey({startTime, startValue});
  curve.AddKey({endTime, endValue});
  return curve;
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const float start = keys.front().time;
  const float end = keys.back().time;
  // For keys from 0 to 2, time 2.5 becomes 0.5 in a loop and 1.5 in a ping-pong.
  if (time < start || time > end) time = Wrap(time, start, end, time < start ? preWrap : postWrap);
  if (time >= end) return keys.back().value;
  // NaN fails the comparisons above and is caught here. Past this line the time has a key on
  // either side.
  if (std::isnan(time) || time <= start) return keys.front().value;
  const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
  return Hermite(*(next - 1), *next, time);
}

int Curve::AddKey(const Keyframe& key) {
  const auto place = std::ranges::lower_bound(keys, key.time, {}, &Keyframe::time);
  if (place != keys.end() && place->time == key.time) return -1;
  const int index = static_cast<int>(place - keys.begin());
  keys.insert(place, key);
  return index;
}

int Curve::AddKey(float time, float value) {
  const int index = AddKey({time, value});
  if (index < 0) return index;
  const int last = std::min(index + 1, static_cast<int>(keys.size()) - 1);
  // The neighbours' slopes depend on the new key too, so tangents set on them by hand are
  // overwritten.
  for (int i = std::max(index - 1, 0); i <= last; ++i) SmoothTangents(i);
  return index;
}

void Curve::SmoothTangents(int index) {
  Keyframe& key = keys.at(index);
  const bool hasBefore = index > 0;
  const bool hasAfter = index + 1 < std::ssize(keys);
  float slope = 0;
  if (hasBefore) slope += Slope(keys[index - 1], key);
  if (hasAfter) slope += Slope(key, keys[index + 1]);
  key.inTangent = key.outTangent = hasBefore && hasAfter ? slope / 2 : slope;
}

}  // namespace engine
