/*
 * Gathers triangles over a shared vertex list and writes them out as a mesh. AddTriangle welds by
 * Vertex equality as corners come in, GridSnapVerts moves the stored vertices in place, and
 * ApplyToMesh copies them out relative to the builder's origin. Snapping does not weld again, so
 * vertices that meet only through it stay separate.
 */
#include "game/foundation/meshes/mesh_builder.h"

#include "engine/math/hash.h"
#include "game/foundation/math/extensions.h"
#include "game/foundation/meshes/mesh_extensions.h"

namespace skerwind::MeshModifer {

Vertex::Vertex(Vec3 pos, Vec3 normal, Vec3 tangent, Vec3 uv, Color color)
    : pos(pos), normal(normal), tangent(tangent, 0), uv(uv), color(TruncateToBytes(color)) {}

Vertex Vertex::Transform(const Mat4& matrix, Vertex vertex) {
  vertex.Transform(matrix);
  // The matrix may scale the normal, so its length is restored after the move.
  vertex.normal = Normalized(vertex.normal);
  return vertex;
}

void Vertex::Transform(const Mat4& matrix) {
  pos = ProjectPoint(matrix, pos);
  normal = MultiplyVector(matrix, normal);
}

bool Vertex::operator==(const Vertex& other) const {
  return Same(pos, other.pos) && Same(normal, other.normal) && Same(uv, other.uv) &&
         color == other.color;
}

int Vertex::GetHashCode() const {
  return HashCode(pos) + HashCode(normal) + HashCode(uv) + HashCode(Color(color).ToVec4());
}

void MeshBuilder::AddTriangle(std::span<const Vertex> corners) {
  Assert(corners.size() >= 3, "A triangle needs three vertices");
  for (const Vertex& corner : corners.first(3)) {
    const auto twin = std::find(verts.begin(), verts.end(), corner);
    // Without a twin the index equals the vertex count: with 4 vertices held it is 4, the place
    // the push below fills. It must be taken first, because that push invalidates `twin`.
    triangles.push_back(static_cast<int>(twin - verts.begin()));
    if (twin == verts.end()) verts.push_back(corner);
  }
}

void MeshBuilder::ApplyToMesh(Mesh& mesh) const {
  mesh.Clear();
  Geometry& geometry = mesh.Edit();
  for (const Vertex& vertex : verts) {
    geometry.positions.push_back(vertex.pos - pos);
    geometry.normals.push_back(vertex.normal);
    geometry.tangents.push_back(vertex.tangent);
    geometry.colors.push_back(vertex.color);
    geometry.uvs[0].push_back(vertex.uv);
  }
  mesh.SetTriangles(triangles);
  // Inverts the mesh's indices and not the builder's, so applying again gives the same winding.
  if (flipped) MeshExtensions::Invert(mesh);
}

Ref<Mesh> MeshBuilder::GetMesh() const {
  const Ref<Mesh> mesh = CreateAsset<Mesh>();
  ApplyToMesh(*mesh);
  return mesh;
}

void MeshBuilder::GridSnapVerts(const Mat4& grid, float tolerance) {
  const Mat4 fromGrid = Inverse(grid);
  for (Vertex& vertex : verts) {
    Vec3 place = ProjectPoint(grid, vertex.pos);
    for (int axis = 0; axis < 3; ++axis) {
      const float whole = Round(place[axis]);
      // Each axis snaps alone: with a tolerance of 0.1, 2.95 becomes 3 while 2.8 stays. The order
      // of `verts` is kept, so `triangles` remains valid.
      if (std::abs(whole - place[axis]) < tolerance) place[axis] = whole;
    }
    vertex.pos = ProjectPoint(fromGrid, place);
  }
}

}  // namespace skerwind::MeshModifer
