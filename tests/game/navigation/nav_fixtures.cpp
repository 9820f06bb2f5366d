/*
 * Makes grid-shaped triangle soups for the navigation tests and runs a mesh's stepwise build on
 * them to its end or its first broken step.
 */
#include "nav_fixtures.h"

namespace skerwind::test {

// Indices are offset by the points already present, so several grids can share one soup. With a
// depth of 1, the first square uses corners 0 to 3 as triangles 0, 1, 2 and 1, 3, 2, both wound to
// face up.
void Soup::AddGrid(Vec3 origin, int width, int depth, float step,
                   const std::function<float(float, float)>& height) {
  const int first = static_cast<int>(positions.size());
  for (int i = 0; i <= width; ++i) {
    for (int j = 0; j <= depth; ++j) {
      const float x = origin.x + static_cast<float>(i) * step;
      const float z = origin.z + static_cast<float>(j) * step;
      const float y = origin.y + (height ? height(x, z) : 0) + NavigationMesh::kAuthoredLift;
      positions.emplace_back(x, y, z);
    }
  }
  auto at = [&](int i, int j) { return first + i * (depth + 1) + j; };
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < depth; ++j) {
      indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      indices.insert(indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
    }
  }
}

bool Build(NavigationMesh& mesh, const Soup& soup, GroundProbe probe) {
  auto build = mesh.Setup(soup.positions, soup.indices, std::move(probe));
  while (build.Step()) {
    if (build.Current().IsBroken()) return false;
  }
  return true;
}

}  // namespace skerwind::test
