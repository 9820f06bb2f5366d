/*
 * Computes how a value nears its target, one time step per call. A rule's `UpdateCurrent` gives
 * the next value, then `ShouldTrigger` tests it against a loose threshold and `IsDone` against a
 * tighter one. The lerp rules keep nothing between calls, while `SpringLerp` and `ZoomPast` carry
 * `speed` from step to step.
 */
#include "game/foundation/animators/anim_rules.h"

#include <algorithm>
#include <cmath>

namespace skerwind {
namespace {

constexpr float kTriggerDistance = 0.01f;
constexpr float kDoneDistance = 0.001f;
// Compared with squared distances, so this is a length of about 0.032, and the next one about
// 0.0032.
constexpr float kTriggerSqrDistance = 0.001f;
constexpr float kDoneSqrDistance = 0.00001f;
constexpr float kColorTriggerDistance = 0.1f;
constexpr float kSpringRest = 0.0001f;
constexpr float kSpringCreep = 0.1f;

template <class T>
T Ease(T current, T target, float lerp, float speed, float dt) {
  // The exponential is the share of the gap that remains, hence the swapped ends. With `lerp` 14,
  // `speed` 0.2 and a step of 1/30, going from 0 to 1 leaves 0.627 of the gap, giving 0.373, and
  // the constant speed adds 0.007.
  return MoveTowards(Lerp(target, current, std::exp(-lerp * dt)), target, speed * dt);
}

float LargestDifference(Color a, Color b) {
  const Color gap = a - b;
  // The worst channel decides, alpha included, so a change in alpha alone still counts as
  // distance.
  return std::max({std::abs(gap.r), std::abs(gap.g), std::abs(gap.b), std::abs(gap.a)});
}

}  // namespace

const AnimRule<float>& LerpTowards::Standard() {
  static const AnimRule<float> standard = LerpTowards(14, 0.2f);
  return standard;
}

float LerpTowards::UpdateCurrent(float current, float target, float dt) {
  return Ease(current, target, lerp, moveTowards, dt);
}

bool LerpTowards::ShouldTrigger(float current, float target) {
  return std::abs(current - target) < kTriggerDistance;
}

bool LerpTowards::IsDone(float current, float target) {
  return std::abs(current - target) < kDoneDistance;
}

template <FloatVector V>
const AnimRule<V>& LerpTowardsVector<V>::Standard() {
  static const AnimRule<V> standard = LerpTowardsVector(20, 0.2f);
  return standard;
}

template <FloatVector V>
V LerpTowardsVector<V>::UpdateCurrent(V current, V target, float dt) {
  return Ease(current, target, lerp, moveTowards, dt);
}

template <FloatVector V>
bool LerpTowardsVector<V>::ShouldTrigger(V current, V target) {
  return SqrDistance(current, target) < kTriggerSqrDistance;
}

template <FloatVector V>
bool LerpTowardsVector<V>::IsDone(V current, V target) {
  return SqrDistance(current, target) < kDoneSqrDistance;
}

// The template bodies live in this source file, so another vector type needs its own line here to
// link.
template struct LerpTowardsVector<Vec2>;
template struct LerpTowardsVector<Vec3>;

const AnimRule<Color>& LerpTowardsColor::Standard() {
  static const AnimRule<Color> standard = LerpTowardsColor(20);
  return standard;
}

Color LerpTowardsColor::UpdateCurrent(Color current, Color target, float dt) {
  return Lerp(current, target, lerp * dt);
}

bool LerpTowardsColor::ShouldTrigger(Color current, Color target) {
  return LargestDifference(current, target) < kColorTriggerDistance;
}

bool LerpTowardsColor::IsDone(Color current, Color target) {
  return LargestDifference(current, target) < kDoneDistance;
}

float SpringLerp::UpdateCurrent(float current, float target, float dt) {
  const float undamped = speed + (target - current) * acceleration * dt;
  // Damping only affects the next step, as the move below uses `undamped`. From rest at 0 towards
  // 1 with the default fields and `dt` 0.01, `undamped` is 1.5, `speed` becomes 1.35 and the value
  // moves by 0.015 before the creep and the lerp.
  speed = undamped - decelerration * undamped * dt;
  return Lerp(MoveTowards(current + undamped * dt, target, kSpringCreep * dt), target, dt);
}

bool SpringLerp::ShouldTrigger(float current, float target) {
  return std::abs(current - target) < kTriggerDistance;
}

bool SpringLerp::IsDone(float current, float target) {
  // Position alone is not enough: a spring swinging through the target is close to it but still
  // moving.
  return std::abs(current - target) < kSpringRest && std::abs(speed) < kSpringRest;
}

float ZoomPast::UpdateCurrent(float current, float target, float dt) {
  speed += (target - current) * acceleration * dt;
  // `MoveTowards` does not pass the target, so the value lands on it exactly, which the equality
  // tests of this rule rely on.
  return MoveTowards(current, target, std::abs(speed * dt));
}

}  // namespace skerwind
