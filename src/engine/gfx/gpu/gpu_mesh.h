#pragma once

#include "engine/gfx/geometry.h"

namespace engine {

enum class Primitive { Triangles, Lines };

/// Where one copy of some geometry stands, and the colour that its vertex colours are multiplied
/// by.
struct Placement {
  Placement() = default;
  Placement(const Mat4& matrix, Color32 tint) : tint(tint), matrix(matrix) {}

  Color32 tint;
  glm::mat4x3 matrix;
};

/// Vertices in the form that the device reads.
class VertexStream {
 public:
  struct Vertex {
    Vec3 position, normal;
    Vec4 tangent;
    Color32 color;
    Vec2 uvs[kUvSetCount];
  };

  void Clear();
  /// Throws when a channel or an index does not match the positions.
  void Add(const Geometry& geometry);
  /// For a batch, in which every vertex carries its own placement.
  void Add(const Geometry& geometry, const Placement& placement);

  std::vector<Vertex> vertices;
  std::vector<Placement> placements;
  std::vector<uint32_t> indices;
};

/// Vertex and index buffers on the device. Needs an attached device, but may outlive it.
class GpuMesh {
 public:
  GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  ~GpuMesh();

  void Upload(const VertexStream& stream);

  /// Draws what was uploaded with a placement for each vertex.
  void Draw(Primitive primitive) const;
  /// Draws what was uploaded without: `count` indices from `first` on, or all from there while
  /// the count is negative. Indices beyond those uploaded are left out. Returns how many were
  /// drawn.
  int Draw(const Placement& placement, int first = 0, int count = -1) const;

 private:
  enum Buffer { kVertices, kPlacements, kIndices, kBufferCount };

  unsigned layout = 0;
  unsigned buffers[kBufferCount] = {};
  int indexCount = 0;
};

}  // namespace engine
