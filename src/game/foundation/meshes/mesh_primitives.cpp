/*
 * Builds flat shapes from their uvs and keeps each in a static reference. Callers share that one
 * mesh, so a change to it shows for all of them.
 */
#include "game/foundation/meshes/mesh_primitives.h"

namespace skerwind::MeshPrimitives {
namespace {

Ref<Mesh> FromUvs(std::string name, std::vector<Vec2> uvs, std::vector<int> indices) {
  const Ref<Mesh> mesh = CreateAsset<Mesh>(std::move(name));
  Geometry& geometry = mesh->Edit();
  // Centres the shape on the origin: uv (1, 0) lands at (0.5, -0.5, 0). This reads `uvs` before
  // the move below empties it.
  for (const Vec2& uv : uvs) geometry.positions.emplace_back(uv - 0.5f, 0);
  geometry.uvs[0] = std::move(uvs);
  geometry.indices = std::move(indices);
  return mesh;
}

}  // namespace

Ref<Mesh> Quad() {
  static Ref<Mesh> quad;
  if (!quad) quad = FromUvs("Quad", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 2, 2, 1, 3});
  return quad;
}

Ref<Mesh> Diamond() {
  static Ref<Mesh> diamond;
  if (!diamond)
    diamond = FromUvs("Diamond", {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}, {0, 1, 2, 2, 3, 0});
  return diamond;
}

}  // namespace skerwind::MeshPrimitives
