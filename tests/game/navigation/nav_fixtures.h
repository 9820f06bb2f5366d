#pragma once

#include <functional>
#include <vector>

#include "engine/math/vector.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind::test {

/// A triangle soup as the module kit authors it: heights already lifted by the build's 0.09.
struct Soup {
  std::vector<Vec3> positions;
  std::vector<int> indices;

  /// A grid of `width` x `depth` squares of size `step` from `origin`, two upward triangles each,
  /// with the ground height given by `height` (x, z).
  void AddGrid(Vec3 origin, int width, int depth, float step,
               const std::function<float(float, float)>& height = {});
};

/// Says every border is a wall, as ground all around would.
inline bool GroundEverywhere(Vec3, Vec3) { return true; }
/// Says every border is a cliff, as open sea all around would.
inline bool NoGround(Vec3, Vec3) { return false; }

/// Builds `soup` on `mesh` to the end and says whether it succeeded.
bool Build(NavigationMesh& mesh, const Soup& soup, GroundProbe probe);

}  // namespace skerwind::test
