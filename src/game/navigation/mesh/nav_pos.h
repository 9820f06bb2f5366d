#pragma once

#include <cmath>
#include <cstddef>

#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class NavigationMesh;
struct Edge;
struct Tri;
struct Vert;

/// Where something stands on a navigation mesh: a triangle and a horizontal point in the mesh's
/// local space. It moves only by walking across triangles, so it never leaves its mesh. A value:
/// copies are independent, and the lazily filled height and weights live in each copy.
///
/// Valid as long as its mesh stands; after a rebuild, make new positions.
class NavPos {
 public:
  NavPos() = default;
  /// Starts at the triangle whose centre is nearest `position` (heights count `yScale` times) and
  /// walks there. With `world`, `position` is in world space.
  NavPos(const NavigationMesh& mesh, Vec3 position, bool world, float yScale);
  explicit NavPos(const Vert* vert);
  NavPos(const Vert* vert, Vec3 position);
  explicit NavPos(const Edge* edge);
  explicit NavPos(const Tri* tri);
  /// Walks from the triangle's centre to `position`, in mesh-local space.
  NavPos(const Tri* tri, Vec3 position);

  static NavPos Empty() { return {}; }

  const Tri* GetTri() const { return tri; }
  Vec2 PosXZ() const { return posXZ; }
  Vec3 Bary() const;
  /// Mesh-local. Logs an error on an empty position. Asked for many times a unit a frame, so a
  /// height already found is given here.
  Vec3 Pos() const {
    if (tri != nullptr && hasY) [[likely]]
      return {posXZ.x, y, posXZ.y};
    return FindPos();
  }
  void SetPos(Vec3 value) { MoveTo(value); }
  Vec3 WPos() const;
  void SetWPos(Vec3 value);
  Vec3 Velocity() const;
  NavigationMesh* GetNavigationMesh() const;
  /// On an island's mesh rather than a ship's deck.
  bool OnMain() const;

  /// Asked many times a unit a frame, and so inline.
  bool Valid() const { return tri != nullptr && !IsNaN(); }
  bool IsNull() const { return tri == nullptr; }
  bool IsNaN() const { return std::isnan(posXZ.x + posXZ.y); }
  bool IsInfinity() const { return std::isinf(posXZ.x + posXZ.y); }

  void SetNull() { tri = nullptr; }
  /// Walks toward `target` (its height is ignored). False when it stopped short, at `lastEdge`,
  /// usually on the border; also false, with an error logged, for a NaN or infinite target.
  bool MoveTo(Vec3 target, const Edge*& lastEdge);
  bool MoveTo(Vec3 target);
  bool Move(Vec3 offset) { return MoveTo(Pos() + offset); }
  /// Snaps onto the nearest of `tris` without walking, unless it already lies on one of them.
  template <class Tris>
  void ConstrainTo(const Tris& tris);

  float GetGrass() const;
  float GetWallDistance() const;
  float GetCliffDistance() const;
  float GetBorderDistance() const;
  Vec3 GetBorderVector() const;
  Vec3 GetWallVector() const;
  Vec3 GetCliffVector() const;
  float GetCliffyness() const;
  float GetWalliness() const;
  Vec3 GetSlope() const;
  Vec3 GetNormal() const;
  float GetBorderness() const;
  float GetBorderDistancePrecise() const;
  const Vert* GetClosestVert() const;
  /// The corner this position stands on, or none.
  const Vert* GetSingleVert() const;
  /// Whether a straight line from here reaches `other` without leaving the mesh.
  bool TriCast(const NavPos& other) const;

  friend bool operator==(const NavPos& a, const NavPos& b);
  friend NavPos operator+(NavPos p, Vec3 v);
  friend NavPos operator-(NavPos p, Vec3 v);
  size_t Hash() const;

 private:
  Vec3 FindPos() const;
  void ConstrainToOne(const Tri* candidate, const Tri*& best, float& bestDistance, Vec2& bestXZ);
  void Constrained(const Tri* best, Vec2 bestXZ);
  void MoveInternal(Vec2 targetXZ, const Tri* currentTri, const Tri*& closestTri,
                    float& closestDistance, Vec2& closestXZ, const Edge*& closestEdge) const;
  template <class Read>
  auto Blend(Read read) const;

  const Tri* tri = nullptr;
  Vec2 posXZ{0};
  mutable bool hasBary = false;
  mutable Vec3 bary{0};
  mutable bool hasY = false;
  mutable float y = 0;
};

template <class Tris>
void NavPos::ConstrainTo(const Tris& tris) {
  for (const Tri* candidate : tris) {
    if (candidate == tri) return;
  }
  const Tri* best = nullptr;
  float bestDistance = 0;
  Vec2 bestXZ(0);
  for (const Tri* candidate : tris) ConstrainToOne(candidate, best, bestDistance, bestXZ);
  if (best) Constrained(best, bestXZ);
}

}  // namespace skerwind

template <>
struct std::hash<skerwind::NavPos> {
  size_t operator()(const skerwind::NavPos& p) const { return p.Hash(); }
};
