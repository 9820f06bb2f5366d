#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class NavigationMesh;
class NavPos;
struct Edge;
struct Tri;
struct Vert;

/// The largest finite float: the distance of a vertex that no border reaches.
inline constexpr float kNavFar = std::numeric_limits<float>::max();

/// One direction of travel along an edge. Owned by its edge.
struct Pipe {
  Edge* edge = nullptr;
  float weight = 0;  ///< This pipe's share of the angle around its vertex; a vertex's sum to 1.
  bool forward = true;

  Vert* InVert() const;
  Vert* OutVert() const;
  /// From `InVert` to `OutVert`.
  Vec3 Dir() const;
  /// The triangle on the side of (dir.z, -dir.x); none across a border.
  Tri* Tri0() const;
  Tri* Tri1() const;

  void Release() { edge = nullptr; }
};

/// A vertex of the walkable mesh, in the mesh's local space.
struct Vert {
  explicit Vert(Vec3 pos) : pos(pos) {}

  uint16_t index = 0;
  std::vector<Tri*> tris;  ///< In fan order once set up.
  Vec3 pos;
  Vec3 normal{0};
  Vec3 slope{0};  ///< Points downhill.
  Vec3 cliffVector{0};
  Vec3 wallVector{0};
  std::vector<Pipe*> pipes;  ///< Leaving this vertex; in fan order once set up.
  bool border = false;
  float cliffyness = 0;  ///< 0.5 for each cliff edge here.
  float distanceToCliff = kNavFar;
  float distanceToWall = kNavFar;

  Vec2 Xz() const { return {pos.x, pos.z}; }
  NavigationMesh* NavMesh() const;
  Vec3 WPos() const;
  Vec3 BorderVector() const { return cliffVector + wallVector; }
  float Walliness() const { return border ? 1 - cliffyness : 0; }
  float DistanceToBorder() const { return std::min(distanceToCliff, distanceToWall); }
  float CellArea() const;
  NavPos GetNavPos() const;

  bool Adjacent(const NavPos& navPos) const;
  bool Adjacent(const Vert* other) const;
  /// A point of the region around this vertex: `rotation` 0..1 goes once around it, from the first
  /// pipe's side, and `length` 0..1 from the vertex to the region's rim.
  NavPos GetCellPos(float rotation, float length) const;

  /// Orders the fan and weighs the pipes. False when the fan cannot be walked.
  bool Setup2();
  void Release();
};

/// A cast that says whether anything solid lies between two points of the island.
using GroundProbe = std::function<bool(Vec3 from, Vec3 to)>;

/// An edge of the walkable mesh. A border edge is a cliff (the ground drops away) or a wall.
struct Edge {
  Edge(Vert* a, Vert* b);

  uint16_t index = 0;
  std::array<Vert*, 2> verts{};
  std::array<Tri*, 2> tris{};  ///< [1] is none on a border.
  Vec3 pos{0};                 ///< The midpoint.
  Vec3 dir{0};
  float xzLength = 0;
  Vec2 xzDir{0};
  bool border = true;
  bool cliff = false;
  Vec3 borderVector{0};  ///< On a border: the unit vector from the edge into its triangle.
  float length = 0;
  float cost = 0;
  std::array<Pipe*, 2> pipes{};  ///< Forward, then backward.

  Vert* Vert0() const { return verts[0]; }
  Vert* Vert1() const { return verts[1]; }
  Vec3 WPos() const;
  /// A cliff below the height at which boats land.
  bool Beach() const { return cliff && pos.y < 0; }
  bool Wall() const { return border && !cliff; }

  void Setup() {}
  /// Classifies a border edge. `probe` is none on a ship's deck, where every border is a wall.
  void Setup2(const GroundProbe& probe);
  /// The same, with `ground` what the probe said of the edge's `CliffRay`, where it has one.
  void Setup2(std::optional<bool> ground);
  /// Where a border edge that does not lean inward casts for the ground below its lip: from above
  /// the edge, a little inward, to below it and out past it. It reads only the edge and its first
  /// triangle.
  std::optional<std::array<Vec3, 2>> CliffRay() const;
  void Release();

 private:
  std::array<Pipe, 2> ownPipes;
};

/// A triangle of the walkable mesh. Its plane normal points up.
struct Tri {
  NavigationMesh* navigationMesh = nullptr;
  uint16_t index = 0;
  std::array<Vert*, 3> verts{};
  std::array<Edge*, 3> edges{};  ///< edges[k] lies opposite corner k.
  int8_t singleBorderIndex = -1;
  std::array<Tri*, 3> tris{};  ///< tris[k] lies across edges[k].
  Vec3 pos{0};                 ///< The centre of its outline.
  std::array<Vec3, 3> alongEdge{};
  std::array<Vec3, 3> acrossEdge{};  ///< Horizontal, from edge k toward corner k.
  std::array<Vec3, 3> acrossEdgeInverse{};
  std::array<float, 3> acrossEdgeLength{};
  Vec3 planeNormal{0, 1, 0};
  float planeDistance = 0;  ///< The plane holds p where Dot(planeNormal, p) + planeDistance = 0.
  Vec2 coefficient{0};      ///< Height slopes in x and z.
  float constant = 0;       ///< Height at x = z = 0.

  Vec3 Up() const { return planeNormal; }
  Edge* SingleBorder() const { return singleBorderIndex < 0 ? nullptr : edges[singleBorderIndex]; }
  float Area() const;
  int BorderCount() const;
  Vec3 WPos() const;
  NavPos GetNavPos() const;

  float GetY(Vec2 xz) const { return constant + coefficient.x * xz.x + coefficient.y * xz.y; }
  float GetY(Vec3 p) const { return GetY(Vec2(p.x, p.z)); }
  Vec3 GetXYZ(Vec2 xz) const { return {xz.x, GetY(xz), xz.y}; }
  Vec3 ClampToPlane(Vec2 xz) const { return GetXYZ(xz); }
  Vec3 ClampToPlane(Vec3 p) const { return {p.x, GetY(p), p.z}; }
  /// 1 at corner k, 0 on edge k; negative beyond an edge.
  Vec3 WorldToBary(Vec2 xz) const;
  Vec3 WorldToBary(Vec3 p) const { return WorldToBary(Vec2(p.x, p.z)); }
  Vec3 BaryToWorld(Vec3 w) const;
  /// Points on the outline count as inside.
  bool ContainsXZ(Vec2 xz) const;
  bool ContainsWorldPos(Vec3 p) const { return ContainsXZ(Vec2(p.x, p.z)); }
  /// The nearest point of the outline for a point outside, judged against the first edge it lies
  /// beyond; `edgeIndex` is -1 and the others none for a point inside.
  Vec2 ClampXZ(Vec2 xz, int& edgeIndex, Edge*& clampingEdge, Vert*& clampingVert) const;
  Vec2 ClampXZ(Vec2 xz) const;
  Vec3 ClampWorldPos(Vec3 p) const;
  static int GetEdgeIndex(float min, Vec3 w);

  /// Whether a straight horizontal line from `startXZ` in `tri` reaches `endTri` within 100
  /// crossings without leaving the mesh.
  static bool TriCastXZ(const Tri* tri, Vec2 startXZ, Vec2 endXZ, const Tri* endTri);
  bool TriCast(Vec3 target, const Tri* endTri) const;
  bool TriCast(const Tri* targetTri) const;

  void Setup();
  void Release();
};

// In the header, since the mesh's walks call them for every pipe they pass.
inline Vert* Pipe::InVert() const { return forward ? edge->verts[0] : edge->verts[1]; }
inline Vert* Pipe::OutVert() const { return forward ? edge->verts[1] : edge->verts[0]; }
inline Vec3 Pipe::Dir() const { return forward ? edge->dir : -edge->dir; }

}  // namespace skerwind
