#pragma once

#include <cmath>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159274f;
inline constexpr float kTau = 2 * kPi;
inline constexpr float kDeg2Rad = kPi / 180;
inline constexpr float kRad2Deg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();
inline constexpr float kTiniestFloat = std::numeric_limits<float>::denorm_min();
inline constexpr int kMaxInt = std::numeric_limits<int>::max();
inline constexpr int kMinInt = std::numeric_limits<int>::min();

/// Unlike std::clamp, accepts `min > max` (the lower limit is tried first). NaN passes through.
constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : value > max ? max : value;
}
constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : value > max ? max : value;
}
/// Lets a float be clamped between whole-number limits without a cast.
constexpr float Clamp(float value, int min, int max) {
  return Clamp(value, static_cast<float>(min), static_cast<float>(max));
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// `t` is clamped to 0..1, here and in every other Lerp.
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
/// Where `value` lies from `a` to `b`, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

/// 1 for zero and above, otherwise -1.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

/// Halves go to the even neighbour.
inline float Round(float value) { return std::nearbyint(value); }
/// Cuts towards zero. NaN and values that do not fit give kMinInt, in all four conversions.
constexpr int TruncateToInt(float value) {
  constexpr float kLimit = 2147483648.0f;
  return value >= -kLimit && value < kLimit ? static_cast<int>(value) : kMinInt;
}
inline int RoundToInt(float value) { return TruncateToInt(Round(value)); }
inline int FloorToInt(float value) { return TruncateToInt(std::floor(value)); }
inline int CeilToInt(float value) { return TruncateToInt(std::ceil(value)); }

/// Wraps `t` into 0..length, negative values too.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Runs from 0 up to `length` and back as `t` grows.
inline float PingPong(float t, float length) {
  return length - std::abs(Repeat(t, length * 2) - length);
}

/// Never overshoots; a negative `maxDelta` moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

/// Blends `from` to `to` with eased ends. These are the outputs, not edges as in GLSL.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3 - 2 * t);
  return to * t + from * (1 - t);
}

/// One step of a critically damped spring that arrives in about `smoothTime` seconds and never
/// overshoots. The caller keeps `velocity` between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

/// The shortest turn from one angle to another, in degrees above -180 and up to 180.
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Equal to within one part in a million.
bool Approximately(float a, float b);

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
/// The least power of two that is not below `value`; 0 for 0 and less.
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

}  // namespace engine
