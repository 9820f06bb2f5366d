/*
 * Builds angle helpers on DeltaAngle, which picks the short way round, and passes scalar damping
 * to the Vec3 version. Results are not wrapped back into 0..360.
 */
#include "engine/math/scalar.h"

#include <algorithm>
#include <bit>

#include "engine/math/vector.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  Vec3 motion(velocity, 0, 0);
  const Vec3 next =
      SmoothDamp(Vec3(current, 0, 0), Vec3(target, 0, 0), motion, smoothTime, maxSpeed, deltaTime);
  velocity = motion.x;
  return next.x;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // From 350 to 10 the goal becomes 370, so the spring crosses the wrap instead of going back.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                    deltaTime);
}

float DeltaAngle(float current, float target) {
  const float delta = Repeat(target - current, 360);
  // From 10 to 350, Repeat gives 340, which becomes -20.
  return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (std::abs(delta) < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
  // The second bound lets 0 equal 0, as the relative one is then 0 and the test is strict.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kTiniestFloat * 8);
}

int NextPowerOfTwo(int value) {
  return value <= 0 ? 0 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
}

int ClosestPowerOfTwo(int value) {
  const int above = NextPowerOfTwo(value);
  const int below = above / 2;
  // A tie goes up: 6 gives 8, while 5 gives 4.
  return value - below < above - value ? below : above;
}

}  // namespace engine
