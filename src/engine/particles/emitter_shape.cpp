/*
 * Draws a start point and direction per particle from the caller's random stream.
 */
#include "engine/particles/emitter_shape.h"

namespace engine {

Ray EmitterShape::Draw(RandomGenerator& random) const {
  if (kind == Kind::Box) {
    Vec3 point;
    for (int axis = 0; axis < 3; ++axis) point[axis] = random.Range(-0.5f, 0.5f);
    return {point * size, kForward};
  }

  // Thickness 0 gives 1, the rim alone; thickness 1 spreads evenly over a disc.
  const float reach = Lerp(1 - thickness, 1, std::sqrt(random.Value()));
  if (kind == Kind::Sphere || kind == Kind::Hemisphere) {
    Vec3 outwards = random.OnUnitSphere();
    if (kind == Kind::Hemisphere) outwards.z = std::abs(outwards.z);
    return {outwards * reach * radius, outwards};
  }

  const Vec3 outwards(random.OnUnitCircle(), 0);
  // A cone's tilt grows with reach: at angle 25, halfway out flies at 12.5 degrees.
  const float tilt = (kind == Kind::Circle ? 90 : angle * reach) * kDeg2Rad;
  return {outwards * reach * radius, outwards * std::sin(tilt) + kForward * std::cos(tilt)};
}

}  // namespace engine
