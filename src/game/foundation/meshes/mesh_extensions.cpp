/*
 * Makes a mesh from a sprite, reverses winding, and bakes smoothed normals into tangents. The bake
 * is a routine that first sums face normals by position, then gives the unit sum to the vertices
 * there; SoftNormalsInTangents runs that routine to its end in one call.
 */
#include "game/foundation/meshes/mesh_extensions.h"

#include "engine/gfx/sprite.h"
#include "engine/math/ordered_map.h"

namespace skerwind::MeshExtensions {
namespace {

/// The vertices at one position, and the faces that touch it.
struct SoftNormal {
  // Vertices split at a hard edge share a position. Each is listed once, however many faces use
  // it.
  std::vector<int> indexes;
  Vec3 normal;

  void Add(int index, Vec3 faceNormal) {
    if (std::ranges::find(indexes, index) == indexes.end()) indexes.push_back(index);
    normal += faceNormal;
  }
};

}  // namespace

Ref<Mesh> GetMesh(const Sprite& sprite) {
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  mesh->Edit() = sprite.GetGeometry();
  return mesh;
}

void Invert(Mesh& mesh) {
  std::vector<int>& indices = mesh.Edit().indices;
  // Swapping two corners of three reverses the order: (0, 1, 2) becomes (1, 0, 2).
  for (size_t i = 0; i + 1 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
}

void SoftNormalsInTangents(Ref<Mesh> mesh) { SoftNormalsInTangetsEnumerator(mesh).Finish(); }

Routine<> SoftNormalsInTangetsEnumerator(Ref<Mesh> mesh) {
  // Copies, so the passes below work on one state of the mesh even if it is edited between steps.
  const std::vector<Vec3> positions = mesh->Vertices();
  const std::vector<int> indices = mesh->Triangles();

  OrderedMap<Vec3, SoftNormal> byPosition;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = positions.at(indices[i]);
    const Vec3& b = positions.at(indices[i + 1]);
    const Vec3& c = positions.at(indices[i + 2]);
    // Such a triangle has no area. If only `b` and `c` coincide it passes, but its cross product
    // is zero and adds nothing.
    if (Same(a, b) || Same(a, c)) continue;
    // The length is the triangle's area, so large faces weigh more: perpendicular sides of 2 and 3
    // give 3.
    const Vec3 areaNormal = Cross(b - a, c - a) / 2.0f;
    for (const int index : std::span(indices).subspan(i, 3))
      byPosition[positions[index]].Add(index, areaNormal);
    co_yield NextFrame{};
  }

  std::vector<Vec4> tangents(positions.size());
  for (const auto& [position, soft] : byPosition) {
    for (const int index : soft.indexes) tangents[index] = Vec4(Normalized(soft.normal), 0);
    co_yield NextFrame{};
  }
  co_yield NextFrame{};
  mesh->SetTangents(tangents);
}

}  // namespace skerwind::MeshExtensions
