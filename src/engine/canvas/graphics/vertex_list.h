#pragma once

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

struct Geometry;

/// Every channel starts at zero, the colour too.
struct CanvasVertex {
  Vec3 position;
  Vec3 normal;
  Vec4 tangent;
  Color32 color;
  Vec2 uv0, uv1, uv2, uv3;
};

/// The mesh of one graphic, in its element's space. Triangles may wind either way.
struct VertexList {
  std::vector<CanvasVertex> vertices;
  std::vector<int> indices;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  void Clear();

  void AddVertex(const CanvasVertex& vertex) { vertices.push_back(vertex); }
  /// The normal is (0, 0, 1).
  void AddVertex(Vec3 position, Color32 color, Vec2 uv);
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

  /// Four corners in order round the quad, as the triangles (0, 1, 2) and (2, 3, 0).
  void AddQuad(std::span<const CanvasVertex, 4> corners);
  /// The corners run from the top left, clockwise.
  void AddQuad(const Rect& area, Color32 color, const Rect& uv = {0, 0, 1, 1});

  /// `newIndices` count from the first of `newVertices`.
  void AddStream(std::span<const CanvasVertex> newVertices, std::span<const int> newIndices);

  /// Replaces what `geometry` holds. Throws, changing nothing, when a triangle is broken.
  void CopyTo(Geometry& geometry) const;
};

}  // namespace engine
