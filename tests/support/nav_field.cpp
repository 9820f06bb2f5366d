/*
 * Builds a small navigation mesh from a grid of points, two triangles to a square, and runs its
 * build to the end before returning it.
 */
#include "support/nav_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace skerwind {

Ref<NavigationMesh> FlatNavField(int width) {
  auto mesh = SceneObject::Create("Nav")->AddComponent<NavigationMesh>();
  std::vector<Vec3> positions;
  std::vector<int> indices;
  for (int i = 0; i <= width; ++i) {
    for (int j = 0; j <= 2; ++j) positions.emplace_back(i, NavigationMesh::kAuthoredLift, j);
  }
  // Each step along x adds three points, so (1, 2) is point 5. A width of 2 has 9 points and 8
  // triangles.
  const auto at = [](int i, int j) { return i * 3 + j; };
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < 2; ++j) {
      indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      indices.insert(indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
    }
  }
  auto build = mesh->Setup(positions, indices, [](Vec3, Vec3) { return true; });
  while (build.Step()) EXPECT_FALSE(build.Current().IsBroken());
  return mesh;
}

}  // namespace skerwind
