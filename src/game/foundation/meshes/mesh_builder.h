#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/gfx/mesh.h"
#include "game/prelude.h"

namespace skerwind::MeshModifer {

struct Vertex {
  Vec3 pos;
  Vec3 normal;
  Vec4 tangent;
  Vec2 uv;
  Vec2 uv2;
  Color32 color;

  Vertex() = default;
  /// A white vertex.
  explicit Vertex(Vec3 pos, Vec2 uv = kZero2, Vec2 uv2 = kZero2)
      : pos(pos), uv(uv), uv2(uv2), color(kWhite) {}
  /// The third component of `uv` is dropped, and the colour is cut down to bytes.
  Vertex(Vec3 pos, Vec3 normal, Vec3 uv, Color color) : Vertex(pos, normal, kZero, uv, color) {}
  Vertex(Vec3 pos, Vec3 normal, Vec3 tangent, Vec3 uv, Color color);

  /// A moved copy whose normal has length 1.
  static Vertex Transform(const Mat4& matrix, Vertex vertex);
  /// Moves this vertex; its normal is stretched with it.
  void Transform(const Mat4& matrix);

  /// Whether they can be welded. Tolerates rounding, and ignores `tangent` and `uv2`.
  bool operator==(const Vertex& other) const;
  int GetHashCode() const;
};

struct Triangle {
  std::array<Vertex, 3> verts;

  void Invert() { std::swap(verts[0], verts[1]); }
};

/// Collects triangles and welds their equal vertices. Welding is quadratic, so keep meshes small.
class MeshBuilder {
 public:
  /// `pos` becomes the mesh's origin, and `flipped` reverses its winding.
  MeshBuilder(Vec3 pos, bool flipped) : flipped(flipped), pos(pos) {}

  void AddTriangle(const Triangle& triangle) { AddTriangle(triangle.verts); }
  /// Takes the first three, and throws if there are fewer.
  void AddTriangle(std::span<const Vertex> corners);

  /// Replaces all that the mesh held. The second uv set is not written.
  void ApplyToMesh(Mesh& mesh) const;
  /// A new mesh, for the caller to destroy.
  Ref<Mesh> GetMesh() const;

  /// Snaps each coordinate that lies within `tolerance` of a whole number in the space that `grid`
  /// maps to.
  void GridSnapVerts(const Mat4& grid, float tolerance);

  std::vector<Vertex> verts;
  std::vector<int> triangles;
  bool flipped;
  Vec3 pos;
};

}  // namespace skerwind::MeshModifer
