/*
 * Builds rays of grid steps from the origin to the faces of a box, and can bend them upwards in
 * place.
 */
#include "game/islandgen/solver/straight_marcher.h"

namespace skerwind {

StraightMarcher::Ray::Ray(Vec3Int end) {
  // The longest axis sets the steps: (3, 1, 0) gives (0, 0, 0), (1, 0, 0), (2, 1, 0), (3, 1, 0).
  // The end must not be zero, which would divide by zero.
  const int steps = std::max({std::abs(end.x), std::abs(end.y), std::abs(end.z)});
  for (int step = 0; step <= steps; ++step) {
    pos.push_back(RoundToInt(Vec3(end) * (static_cast<float>(step) / steps)));
  }
}

StraightMarcher::StraightMarcher(Vec3 extents) {
  // Zero never counts as a face, which keeps the origin out when a half-size is 0: (1, 0, 1) gives
  // 8 rays.
  const auto onFace = [](int value, float extent) { return value && std::abs(value) == extent; };
  for (int x = -extents.x; x <= extents.x; ++x) {
    for (int y = -extents.y; y <= extents.y; ++y) {
      for (int z = -extents.z; z <= extents.z; ++z) {
        if (onFace(x, extents.x) || onFace(y, extents.y) || onFace(z, extents.z)) {
          rays.emplace_back(Vec3Int(x, y, z));
        }
      }
    }
  }
}

void StraightMarcher::Bend(float bend) {
  for (Ray& ray : rays) {
    // The length is taken before the step is raised: with a bend of 0.1, (10, 0, 0) rises to y 1.
    // A second call measures the bent steps.
    for (Vec3Int& step : ray.pos) step.y += RoundToInt(Length(step) * bend);
  }
}

}  // namespace skerwind
