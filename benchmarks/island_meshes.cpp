/*
 * Builds a square grid of rolling ground as a navigation mesh, in a world it resets first, so
 * handles into the earlier world must not be used after a call.
 */
#include "island_meshes.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace skerwind::bench {

Ref<NavigationMesh> IslandMesh(float amplitude) {
  constexpr int kSquaresAcross = 40;
  constexpr float kStep = 11.0f / kSquaresAcross;
  World::Reset();
  const auto mesh = SceneObject::Create("Island")->AddComponent<NavigationMesh>();
  std::vector<Vec3> positions;
  std::vector<int> indices;
  constexpr int kRow = kSquaresAcross + 1;
  for (int i = 0; i < kRow; ++i) {
    for (int j = 0; j < kRow; ++j) {
      // The 41 positions of a row run from -5.5 to 5.5, which centres the ground on the origin.
      const float x = i * kStep - 5.5f, z = j * kStep - 5.5f;
      positions.emplace_back(x, amplitude * std::sin(x) * std::cos(z) + 0.4f, z);
    }
  }
  for (int i = 0; i < kSquaresAcross; ++i) {
    for (int j = 0; j < kSquaresAcross; ++j) {
      const int a = i * kRow + j;
      // Two triangles share the diagonal from a + 1 to a + kRow. The first square gives 0, 1, 41
      // and 1, 42, 41.
      indices.insert(indices.end(), {a, a + 1, a + kRow, a + 1, a + kRow + 1, a + kRow});
    }
  }
  auto build = mesh->Setup(positions, indices, [](Vec3, Vec3) { return false; });
  build.Finish();
  return mesh;
}

}  // namespace skerwind::bench
