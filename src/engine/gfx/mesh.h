#pragma once

#include "engine/core/asset.h"
#include "engine/gfx/geometry.h"
#include "engine/math/bounds.h"

namespace engine {

class GpuMesh;

/// Geometry that renderers and colliders share. `CreateAsset<Mesh>()` makes an empty one and
/// `Instantiate` a copy. Changes reach the graphics device when it is next drawn.
class Mesh : public Asset {
 public:
  REFLECT(Mesh, Asset);

  const Geometry& GetGeometry() const { return geometry; }
  int VertexCount() const { return geometry.VertexCount(); }
  const std::vector<Vec3>& Vertices() const { return geometry.positions; }
  const std::vector<Vec3>& Normals() const { return geometry.normals; }
  const std::vector<Vec4>& Tangents() const { return geometry.tangents; }
  const std::vector<Color32>& Colors() const { return geometry.colors; }
  /// Sets count from 0.
  const std::vector<Vec2>& Uvs(int set = 0) const { return geometry.uvs.at(set); }
  const std::vector<int>& Triangles() const { return geometry.indices; }

  /// Cuts or pads the other channels to match. Throws if a triangle would lose a vertex.
  void SetVertices(std::span<const Vec3> positions);
  // These take one value for each vertex, or none to drop the channel, and throw otherwise.
  void SetNormals(std::span<const Vec3> normals);
  void SetTangents(std::span<const Vec4> tangents);
  void SetColors(std::span<const Color32> colors);
  void SetUvs(int set, std::span<const Vec2> uvs);
  /// Throws unless they come in threes and name vertices that exist.
  void SetTriangles(std::span<const int> indices);

  /// For changes in place, unchecked. Ask again for each round of changes.
  Geometry& Edit();
  /// Also forgets bounds that were set.
  void Clear();

  /// Averages the faces round each vertex, by area.
  void RecalculateNormals();

  /// The box round the vertices, unless another was set. Nothing is culled by it.
  Bounds GetBounds() const;
  void SetBounds(const Bounds& value) { bounds = value; }
  void RecalculateBounds() { bounds.reset(); }

  /// Changes with the geometry.
  uint32_t Version() const { return version; }

  /// For the drawing code, while there is a device.
  const GpuMesh& OnDevice() const;

 private:
  template <class T>
  void SetChannel(std::vector<T>& channel, std::span<const T> values);

  Geometry geometry;
  std::optional<Bounds> bounds;
  uint32_t version = 1;
  mutable uint32_t uploadedVersion = 0;
  mutable std::shared_ptr<GpuMesh> uploaded;
};

}  // namespace engine
