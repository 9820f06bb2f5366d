#pragma once

#include <array>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"

namespace engine {

inline constexpr int kUvSetCount = 4;

/// Vertices and triangles as plain arrays. A channel is either empty or as long as `positions`;
/// shaders read an empty one as zeros, or as white for the colours.
struct Geometry {
  REFLECT_FIELDS(Geometry, positions, normals, tangents, colors, uvs, indices);

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;
  std::vector<Color32> colors;
  std::array<std::vector<Vec2>, kUvSetCount> uvs;
  std::vector<int> indices;  ///< Three to a triangle, clockwise seen from the front.

  int VertexCount() const { return static_cast<int>(positions.size()); }

  /// Keeps the memory.
  void Clear();

  /// Cuts or pads the positions and every channel that is in use.
  void Resize(int vertexCount);

  /// Adds `other` placed by `matrix`. Normals and tangents are turned and keep their length. A
  /// channel that only one side has is padded on the other. The winding stays as it is.
  void Append(const Geometry& other, const Mat4& matrix = kIdentity);

  /// Writes `other` placed by `matrix` where appending it would put it, once `vertex` vertices
  /// and `index` indices lie before it: the lists are long enough already, and a channel is
  /// written only where it is in use, with what appending gives. Parts that lie apart can so be
  /// placed side by side.
  void PlaceAt(const Geometry& other, const Mat4& matrix, size_t vertex, size_t index);

  /// Calls `visit(channel, blank)` for every channel but the positions.
  template <class Visit>
  void ForEachChannel(Visit visit) {
    visit(normals, Vec3(0));
    visit(tangents, Vec4(0));
    visit(colors, Color32(kWhite));
    for (std::vector<Vec2>& set : uvs) visit(set, Vec2(0));
  }
};

}  // namespace engine
