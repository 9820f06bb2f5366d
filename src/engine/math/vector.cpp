/*
 * Measures, turns, blends and damps vectors. Slerp and RotateTowards split their inputs into
 * direction and length, let Turn handle the direction and scale the result afterwards. The Vec2
 * versions of Angle, SignedAngle and SmoothDamp run through Vec3 with z at 0.
 */
#include "engine/math/vector.h"

#include <algorithm>

namespace engine {
namespace {

/// Stays exact for nearly parallel vectors, where the arc cosine of the dot product does not.
float RadiansBetween(Vec3 from, Vec3 to) {
  const float sine = Length(Cross(from, to));
  const float cosine = Dot(from, to);
  // Without this test a negative zero cosine would make atan2 return pi for a zero vector.
  return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine);
}

/// Turns one unit vector towards another. Opposite vectors turn in an arbitrary plane.
Vec3 Turn(Vec3 from, Vec3 towards, float radians) {
  // The part of `towards` at right angles to `from`; together they span the plane of the turn.
  Vec3 side = Normalized(towards - from * Dot(from, towards));
  // No such part is left when the two are parallel, and the sign of the dot product tells same
  // from opposite.
  if (side == kZero) {
    if (Dot(from, towards) > 0) return from;
    side = Cross(AnyPerpendicular(from), from);
  }
  return from * std::cos(radians) + side * std::sin(radians);
}

}  // namespace

Vec3 AnyPerpendicular(Vec3 v) {
  // Dropping the smaller share keeps `side` from vanishing: (0, 0, 1) gives (0, -1, 0), where the
  // other choice would give zero.
  const bool mostlyAlongZ = v.z * v.z > v.x * v.x + v.y * v.y;
  const Vec3 side = mostlyAlongZ ? Vec3(0, -v.z, v.y) : Vec3(-v.y, v.x, 0);
  const float length = Length(side);
  return length > 0 ? side / length : kRight;
}

float Angle(Vec2 from, Vec2 to) { return Angle(Vec3(from, 0), Vec3(to, 0)); }

float Angle(Vec3 from, Vec3 to) { return RadiansBetween(from, to) * kRad2Deg; }

float SignedAngle(Vec2 from, Vec2 to) { return SignedAngle(Vec3(from, 0), Vec3(to, 0), kForward); }

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  // Sign counts 0 as positive, so a half turn comes out as +180.
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t) {
  const Vec3 from = Normalized(a);
  const Vec3 to = Normalized(b);
  // Without two directions there is no angle to divide, so the blend runs straight.
  if (from == kZero || to == kZero) return LerpUnclamped(a, b, t);
  return Turn(from, to, RadiansBetween(from, to) * t) * LerpUnclamped(Length(a), Length(b), t);
}

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthChange) {
  const Vec3 from = Normalized(current);
  const Vec3 to = Normalized(target);
  if (from == kZero || to == kZero) return MoveTowards(current, target, maxLengthChange);
  // Turn does not stop at `to`, so a turn within the limit has to be caught here.
  const Vec3 direction = RadiansBetween(from, to) <= maxRadians ? to : Turn(from, to, maxRadians);
  return direction * MoveTowards(Length(current), Length(target), maxLengthChange);
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  Vec3 motion(velocity, 0);
  const Vec3 next =
      SmoothDamp(Vec3(current, 0), Vec3(target, 0), motion, smoothTime, maxSpeed, deltaTime);
  velocity = Vec2(motion);
  return Vec2(next);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  constexpr float kShortestTime = 1e-4f;
  if (deltaTime <= 0) return current;
  smoothTime = std::max(smoothTime, kShortestTime);
  const float stiffness = 2 / smoothTime;
  const float decay = std::exp(-stiffness * deltaTime);
  // Speed is limited by pulling the goal closer: at 10 heading for 0, with maxSpeed 2 and
  // smoothTime 1, the spring aims at 8 for this step.
  const Vec3 offset = ClampLength(current - target, maxSpeed * smoothTime);
  const Vec3 drift = (velocity + stiffness * offset) * deltaTime;
  // The closed solution of the spring, not a small-step estimate, so long frames stay stable.
  const Vec3 next = current - offset + (offset + drift) * decay;

  // Positive once `next` lies beyond the target as seen from `current`; the step then ends on the
  // target at rest.
  const bool overshot = Dot(target - current, next - target) > 0;
  velocity = overshot ? kZero : (velocity - stiffness * drift) * decay;
  return overshot ? target : next;
}

void OrthoNormalize(Vec3& normal, Vec3& tangent) {
  normal = Normalized(normal);
  // The normal needs a direction before the tangent is projected, or the two could not be at right
  // angles.
  if (normal == kZero) normal = kRight;
  tangent = Normalized(ProjectOnPlane(tangent, normal));
  if (tangent == kZero) tangent = AnyPerpendicular(normal);
}

}  // namespace engine

// These match the extern declarations in the header; formatting one of these types elsewhere
// relies on them at link time.
template struct fmt::formatter<glm::vec2>;
template struct fmt::formatter<glm::vec3>;
template struct fmt::formatter<glm::vec4>;
template struct fmt::formatter<glm::ivec2>;
template struct fmt::formatter<glm::ivec3>;
