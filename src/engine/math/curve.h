#pragma once

#include <vector>

namespace engine {

/// Tangents are slopes, in value per unit of time. An infinite one on either end of a span holds
/// the earlier value until the later key.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// What a curve does outside the times of its keys.
enum class WrapMode { Clamp, Loop, PingPong };

/// A cubic Hermite curve through keys.
struct Curve {
  std::vector<Keyframe> keys;  ///< In order of time.
  WrapMode preWrap = WrapMode::Clamp;
  WrapMode postWrap = WrapMode::Clamp;

  static Curve Constant(float startTime, float endTime, float value);
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  /// 0 for a curve without keys.
  float Evaluate(float time) const;
  /// The time of the last key; 0 without keys.
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

  /// Inserts in order and returns the index, or -1 if a key already has that time.
  int AddKey(const Keyframe& key);
  /// The same, and smooths the tangents of the new key and its neighbours.
  int AddKey(float time, float value);
  /// Gives a key the mean slope of the lines to its neighbours.
  void SmoothTangents(int index);

  friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace engine
