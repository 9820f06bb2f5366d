#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace engine {

/// A rotation: `q * v` turns a vector, and `a * b` applies `b` first. Starts as no rotation.
/// Beware that the constructor takes (w, x, y, z).
using Quat = glm::quat;

inline constexpr Quat kNoRotation(1, 0, 0, 0);

/// Turns about z, then x, then y.
Quat FromEuler(Vec3 degrees);
inline Quat FromEuler(float x, float y, float z) { return FromEuler(Vec3(x, y, z)); }
/// Each angle is at least 0 and below 360. Looking straight up or down reads z as 0.
Vec3 ToEuler(Quat rotation);

/// Clockwise as seen from the tip of `axis`, which may have any length. A zero axis turns nothing.
Quat AngleAxis(float degrees, Vec3 axis);
/// `degrees` comes out in 0..360.
void ToAngleAxis(Quat rotation, float& degrees, Vec3& axis);

/// Points z along `forward` and y as near `up` as it can. A zero `forward` gives no rotation; an
/// `up` that is zero or parallel to it gives the shortest turn.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
/// The shortest turn between two directions; no rotation if either is zero.
Quat FromToRotation(Vec3 from, Vec3 to);

inline Quat Inverse(Quat rotation) { return glm::conjugate(rotation); }
inline float Dot(Quat a, Quat b) { return glm::dot(a, b); }
/// No rotation for a zero quaternion.
Quat Normalized(Quat rotation);

/// All blends take the short way round.
Quat Lerp(Quat a, Quat b, float t);
Quat LerpUnclamped(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

/// Degrees, 0..180.
float Angle(Quat a, Quat b);

/// Answers `Angle(a, b) < degrees` as that comparison does, to the bit, working the arc tangent
/// out only for a turn within a rounding of the limit: the others are told apart by the sine and
/// cosine of a half turn a little below the limit's and of one a little above it.
class AngleLimit {
 public:
  explicit AngleLimit(float degrees);
  float Degrees() const { return degrees; }
  bool Below(Quat a, Quat b) const;

 private:
  float degrees;
  bool bounded = false;  ///< Whether the limit lies above 0 and short of 180 degrees.
  double belowSine = 0, belowCosine = 1;
  double aboveSine = 0, aboveCosine = 1;
};
/// Whether two rotations differ by less than about a sixth of a degree.
bool Same(Quat a, Quat b);

}  // namespace engine

/// Prints "(x, y, z, w)".
template <>
struct fmt::formatter<glm::quat> : fmt::formatter<glm::vec4> {
  auto format(const glm::quat& q, fmt::format_context& context) const {
    return fmt::formatter<glm::vec4>::format({q.x, q.y, q.z, q.w}, context);
  }
};
