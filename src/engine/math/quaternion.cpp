#include "engine/math/quaternion.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

/// A rounding error just below zero reads as 0, not as nearly 360.
float ToPositiveDegrees(double radians) {
  constexpr float kRoundingError = 1e-4f;
  const auto degrees = static_cast<float>(glm::degrees(radians));
  if (degrees < -kRoundingError) return degrees + 360;
  return degrees <= 0 ? 0 : degrees;
}

}  // namespace

Quat FromEuler(Vec3 degrees) {
  const Vec3 half = degrees * (kDeg2Rad / 2);
  const Quat pitch(std::cos(half.x), std::sin(half.x), 0, 0);
  const Quat yaw(std::cos(half.y), 0, std::sin(half.y), 0);
  const Quat roll(std::cos(half.z), 0, 0, std::sin(half.z));
  return yaw * pitch * roll;
}

Vec3 ToEuler(Quat rotation) {
  constexpr double kGimbalLock = 1e-5;
  const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  const glm::dvec3 &right = axes[0], &up = axes[1], &forward = axes[2];
  const double level = std::hypot(forward.x, forward.z);
  const float pitch = ToPositiveDegrees(std::atan2(-forward.y, level));
  if (level < kGimbalLock) return {pitch, ToPositiveDegrees(std::atan2(-right.z, right.x)), 0};
  return {pitch, ToPositiveDegrees(std::atan2(forward.x, forward.z)),
          ToPositiveDegrees(std::atan2(right.y, up.y))};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  axis = Normalized(axis);
  return axis == kZero ? kNoRotation : glm::angleAxis(degrees * kDeg2Rad, axis);
}

void ToAngleAxis(Quat rotation, float& degrees, Vec3& axis) {
  const Vec3 imaginary(rotation.x, rotation.y, rotation.z);
  const float sine = Length(imaginary);
  degrees = 2 * std::atan2(sine, rotation.w) * kRad2Deg;
  axis = sine > 0 ? imaginary / sine : kRight;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  forward = Normalized(forward);
  if (forward == kZero) return kNoRotation;
  // Most callers look along the ground, whose up is its own unit length already.
  const Vec3 right = Normalized(Cross(up == kUp ? up : Normalized(up), forward));
  if (right == kZero) return FromToRotation(kForward, forward);
  return Normalized(glm::quat_cast(glm::mat3(right, Cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  from = Normalized(from);
  to = Normalized(to);
  if (from == kZero || to == kZero) return kNoRotation;
  const Vec3 halfway = Normalized(from + to);
  if (halfway == kZero) return Quat(0, AnyPerpendicular(from));
  return Normalized(Quat(Dot(from, halfway), Cross(from, halfway)));
}

Quat Normalized(Quat rotation) { return glm::normalize(rotation); }

Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quat LerpUnclamped(Quat a, Quat b, float t) {
  return Normalized(a * (1 - t) + b * (t * Sign(Dot(a, b))));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) { return Normalized(glm::slerp(a, b, t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  return angle <= maxDegrees || angle == 0 ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

namespace {

/// The sine and cosine of half the turn from `a` to `b`, as `Angle` reads them.
struct HalfTurn {
  HalfTurn(Quat a, Quat b) {
    const Quat turn = Inverse(a) * b;
    sine = Length(Vec3(turn.x, turn.y, turn.z));
    cosine = std::abs(turn.w);
  }
  float Degrees() const { return 2 * std::atan2(sine, cosine) * kRad2Deg; }

  float sine;
  float cosine;
};

}  // namespace

float Angle(Quat a, Quat b) { return HalfTurn(a, b).Degrees(); }

AngleLimit::AngleLimit(float degrees) : degrees(degrees) {
  // The arc tangent and the two products after it each miss by a few units in a float's last
  // place, far inside this share of the half turn.
  constexpr double kMargin = 1e-5;
  const double half = static_cast<double>(degrees) * (std::numbers::pi / 360);
  bounded = degrees > 0 && half * (1 + kMargin) < std::numbers::pi / 2;
  if (!bounded) return;
  belowSine = std::sin(half * (1 - kMargin));
  belowCosine = std::cos(half * (1 - kMargin));
  aboveSine = std::sin(half * (1 + kMargin));
  aboveCosine = std::cos(half * (1 + kMargin));
}

bool AngleLimit::Below(Quat a, Quat b) const {
  // No angle is below zero, nor below a limit that is not a number.
  if (!(degrees > 0)) return false;
  const HalfTurn turn(a, b);
  if (bounded) {
    // Both halves lie in 0..90 degrees, where the smaller has the smaller tangent; the products'
    // rounding in doubles is far inside the margin. A turn that is not a number meets neither.
    const double sine = turn.sine, cosine = turn.cosine;
    if (sine * belowCosine < cosine * belowSine) return true;
    if (sine * aboveCosine > cosine * aboveSine) return false;
  }
  return turn.Degrees() < degrees;
}

bool Same(Quat a, Quat b) { return std::abs(Dot(a, b)) > 1 - 1e-6f; }

}  // namespace engine
