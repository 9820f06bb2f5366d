#pragma once

#include <memory>

#include "engine/math/quaternion.h"

namespace engine {

class TriangleSoup;

/// A collider's shape in the world, with its scale worked in.
struct Solid {
  enum class Kind { Nothing, Box, Sphere, Capsule, Mesh };

  Kind kind = Kind::Nothing;
  Vec3 center{0};
  Quat rotation = kNoRotation;
  /// Half a box's size. A capsule's core runs from -y to y of this.
  Vec3 halfSize{0};
  float radius = 0;
  std::shared_ptr<TriangleSoup> triangles;
};

}  // namespace engine
