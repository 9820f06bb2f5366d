#pragma once

#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/math/ray.h"

namespace engine {

/// Where particles start and which way they fly, in their system's own space. Effects are played
/// looking along their direction, so shapes open towards +z.
struct EmitterShape {
  REFLECT_FIELDS(EmitterShape, kind, radius, thickness, angle, size);

  enum class Kind {
    Cone,        ///< From a disc in the xy plane, up to `angle` away from +z.
    Sphere,      ///< Outwards.
    Hemisphere,  ///< Outwards, on the +z side.
    Circle,      ///< Outwards in the xy plane.
    Box,         ///< Along +z.
  };

  Ray Draw(RandomGenerator& random) const;

  Kind kind = Kind::Cone;
  float radius = 0;
  float thickness = 1;  ///< The share of the radius, from the rim inwards, that emits.
  float angle = 25;     ///< Degrees.
  Vec3 size{1};         ///< Of a box.
};

}  // namespace engine
