/*
 * Keeps a mesh's geometry in memory and brings the device's copy up to date only when it is asked
 * for. Changes raise `version`, and `OnDevice` uploads when that differs from the version it last
 * sent, so several edits between two draws cost one upload. The setters check sizes and indices
 * before they change anything, so a refused call leaves the mesh as it was.
 */
#include "engine/gfx/mesh.h"

#include <cstring>
#include <type_traits>

#include "engine/gfx/gpu/gpu_mesh.h"

namespace engine {
namespace {

void CheckIndices(std::span<const int> indices, size_t vertexCount, const std::string& mesh) {
  for (int index : indices) {
    // The cast turns a negative index into a huge number, so one comparison refuses both ends: -1
    // fails like an index past the last vertex.
    if (size_t(index) >= vertexCount) {
      Fail("Mesh '{}': a triangle uses vertex {} of {}", mesh, index, vertexCount);
    }
  }
}

/// `values` may be a view of `channel` itself. A channel holds plain numbers (vectors of floats,
/// colours of bytes, indices), which are copied as their bytes where they fit the room the channel
/// already has: element by element, the copy was most of what the meshes rewritten every frame
/// cost. A channel that grows is filled as it grows.
template <class T>
void Assign(std::vector<T>& channel, std::span<const T> values) {
  static_assert(std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T>);
  // The values are already in place, so only the length may change; `assign` must not be given a
  // range of the vector itself.
  if (values.data() == channel.data()) {
    channel.resize(values.size());
  } else if (values.size() > channel.size()) {
    channel.assign(values.begin(), values.end());
  } else {
    channel.resize(values.size());
    // `memcpy` may not be given a null pointer, even for no bytes, and an empty span can hold one.
    if (!values.empty()) {
      std::memcpy(static_cast<void*>(channel.data()), values.data(), values.size_bytes());
    }
  }
}

}  // namespace

DECLARE(Mesh) { FIELDS(geometry, bounds); }

template <class T>
void Mesh::SetChannel(std::vector<T>& channel, std::span<const T> values) {
  // An empty span passes for any vertex count and empties the channel.
  if (!values.empty() && std::ssize(values) != VertexCount()) {
    Fail("Mesh '{}': {} values for {} vertices", Name(), values.size(), VertexCount());
  }
  Assign(channel, values);
  ++version;
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
  // Only a shrinking mesh can strand its triangles: going from 4 vertices to 3 fails while one
  // still uses vertex 3.
  if (std::ssize(positions) < VertexCount()) CheckIndices(Triangles(), positions.size(), Name());
  Assign(Edit().positions, positions);
  geometry.Resize(VertexCount());
}

void Mesh::SetNormals(std::span<const Vec3> normals) { SetChannel(geometry.normals, normals); }
void Mesh::SetTangents(std::span<const Vec4> tangents) { SetChannel(geometry.tangents, tangents); }
void Mesh::SetColors(std::span<const Color32> colors) { SetChannel(geometry.colors, colors); }
void Mesh::SetUvs(int set, std::span<const Vec2> uvs) { SetChannel(geometry.uvs.at(set), uvs); }

void Mesh::SetTriangles(std::span<const int> indices) {
  if (indices.size() % 3 != 0) Fail("Mesh '{}': {} indices", Name(), indices.size());
  // Indices are held against the present vertices, so new vertices have to be set before the
  // triangles that use them.
  CheckIndices(indices, VertexCount(), Name());
  Assign(Edit().indices, indices);
}

Geometry& Mesh::Edit() {
  // Counted when the reference is handed out, not when it is written through, so finish writing
  // before the next `OnDevice`.
  ++version;
  return geometry;
}

void Mesh::Clear() {
  Edit().Clear();
  bounds.reset();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3>& normals = Edit().normals;
  normals.assign(VertexCount(), kZero);
  for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
    const std::span corners(&geometry.indices[i], 3);
    const Vec3 a = Vertices().at(corners[0]);
    // Left at its own length, twice the triangle's area, so larger faces weigh more: legs of 2 and
    // 2 at a right angle add 4, legs of 1 and 1 add 1.
    const Vec3 face = Cross(Vertices().at(corners[1]) - a, Vertices().at(corners[2]) - a);
    for (int corner : corners) normals[corner] += face;
  }
  for (Vec3& normal : normals) {
    // A vertex that no triangle uses, or whose faces cancel out, keeps a zero normal instead of
    // dividing by zero.
    if (const float length = Length(normal); length > 0) normal /= length;
  }
}

Bounds Mesh::GetBounds() const {
  // Bounds that were set win over the vertices; otherwise they are worked out on each call and not
  // stored.
  if (bounds) return *bounds;
  if (Vertices().empty()) return {};
  Vec3 min = Vertices().front(), max = min;
  for (const Vec3& position : Vertices()) {
    min = glm::min(min, position);
    max = glm::max(max, position);
  }
  return Bounds::FromMinMax(min, max);
}

const GpuMesh& Mesh::OnDevice() const {
  if (!uploaded) uploaded = std::make_shared<GpuMesh>();
  if (uploadedVersion != version) {
    VertexStream stream;
    stream.Add(geometry);
    uploaded->Upload(stream);
    uploadedVersion = version;
  }
  return *uploaded;
}

}  // namespace engine
