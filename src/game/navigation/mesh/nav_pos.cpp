/*
 * Keeps a point on a navigation mesh by pairing a triangle with an XZ point and walking from
 * triangle to triangle toward a target. The constructors pick a starting triangle, and those given
 * a position then hand over to MoveTo, which runs the recursive MoveInternal and stores the
 * nearest point it reached. Height and barycentric weights are worked out on demand and kept until
 * the point moves, so code that changes the triangle or point must clear both flags. The terrain
 * queries mix corner values by those weights and need a non-null triangle.
 */
#include "game/navigation/mesh/nav_pos.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "game/foundation/math/vector_extensions.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {
// Height matters only for choosing the starting triangle, because MoveTo ignores it. With yScale
// 2, a centre 1 unit above scores 4 while one 1 unit aside scores 1, so stacked surfaces are told
// apart. An empty mesh or a NaN position selects no triangle and leaves the position empty.
NavPos::NavPos(const NavigationMesh& mesh, Vec3 position, bool world, float yScale) {
  const Vec3 p = world ? mesh.WorldToLocal(position) : position;
  float best = std::numeric_limits<float>::infinity();
  for (const Tri* candidate : mesh.tris) {
    Vec3 d = candidate->pos - p;
    d.y *= yScale;
    if (const float distance = SqrLength(d); distance < best) {
      best = distance;
      tri = candidate;
    }
  }
  if (tri == nullptr) return;
  posXZ = GetXZ(tri->pos);
  MoveTo(p);
}

NavPos::NavPos(const Vert* vert)
    : tri(vert->tris.empty() ? nullptr : vert->tris[0]),
      posXZ(vert->Xz()),
      hasY(true),
      y(vert->pos.y) {}

// The walk starts at the vertex itself, in the first of its triangles. The height is left unset,
// since the end point may differ from the vertex.
NavPos::NavPos(const Vert* vert, Vec3 position)
    : tri(vert->tris.empty() ? nullptr : vert->tris[0]), posXZ(vert->Xz()) {
  MoveTo(position);
}

NavPos::NavPos(const Edge* edge) : tri(edge->tris[0]), posXZ(GetXZ(edge->pos)) {}

NavPos::NavPos(const Tri* tri) : tri(tri), posXZ(GetXZ(tri->pos)) {}

NavPos::NavPos(const Tri* tri, Vec3 position) : NavPos(tri) { MoveTo(position); }

// Cached in mutable members, so a const query may fill it. Call it only with a triangle set.
Vec3 NavPos::Bary() const {
  if (!hasBary) {
    bary = tri->WorldToBary(posXZ);
    hasBary = true;
  }
  return bary;
}

// The slow path of Pos(). An empty position logs an error and still returns the stored XZ with
// whatever height is held.
Vec3 NavPos::FindPos() const {
  if (tri == nullptr) {
    Log::Error("NavPos pos is null");
  } else if (!hasY) {
    y = tri->GetY(posXZ);
    hasY = true;
  }
  return {posXZ.x, y, posXZ.y};
}

Vec3 NavPos::WPos() const {
  const NavigationMesh* mesh = GetNavigationMesh();
  return mesh ? mesh->LocalToWorld(Pos()) : Pos();
}

void NavPos::SetWPos(Vec3 value) {
  const NavigationMesh* mesh = GetNavigationMesh();
  MoveTo(mesh ? mesh->WorldToLocal(value) : value);
}

Vec3 NavPos::Velocity() const {
  const NavigationMesh* mesh = GetNavigationMesh();
  return mesh ? mesh->velocity : Vec3(0);
}

NavigationMesh* NavPos::GetNavigationMesh() const { return tri ? tri->navigationMesh : nullptr; }

bool NavPos::OnMain() const {
  const NavigationMesh* mesh = GetNavigationMesh();
  return mesh && mesh->OnIsland();
}

bool NavPos::MoveTo(Vec3 target) {
  const Edge* lastEdge;
  return MoveTo(target, lastEdge);
}

bool NavPos::MoveTo(Vec3 target, const Edge*& lastEdge) {
  lastEdge = nullptr;
  const Vec2 t = GetXZ(target);
  // This comes before the other checks, so a target at the present point succeeds even on an empty
  // position, and the cached height and weights survive.
  if (Same(t, posXZ)) return true;
  if (std::isnan(t.x + t.y)) {
    Log::Error("Trying to set NaN navPos");
    return false;
  }
  if (std::isinf(t.x + t.y)) {
    Log::Error("Trying to set infinity navPos");
    return false;
  }
  if (tri == nullptr) {
    // An empty position has nowhere to walk from.
    Log::Error("Trying to set null tri");
    return false;
  }
  hasY = false;
  hasBary = false;
  // The best place so far is kept in locals, so posXZ stays at the start of the walk until the
  // search is over.
  const Tri* closestTri = nullptr;
  float closestDistance = kNavFar;
  Vec2 closestXZ(0);
  MoveInternal(t, tri, closestTri, closestDistance, closestXZ, lastEdge);
  if (closestTri == nullptr) {
    Log::Error("Trying to set null tri");
    return false;
  }
  tri = closestTri;
  posXZ = closestXZ;
  // Distances here are squared. Exactly zero means the target itself was reached; anything more
  // means the walk stopped at the nearest point found.
  return closestDistance == 0;
}

// Clamps the target to one triangle, then goes on through the crossed edge or around a corner. The
// reference parameters are shared by the whole recursion and hold the best result so far.
void NavPos::MoveInternal(Vec2 targetXZ, const Tri* currentTri, const Tri*& closestTri,
                          float& closestDistance, Vec2& closestXZ, const Edge*& closestEdge) const {
  if (closestDistance == 0) return;
  int k;
  Edge* edge;
  Vert* corner;
  const Vec2 c = currentTri->ClampXZ(targetXZ, k, edge, corner);
  // No edge means the target lies within this triangle. The zero distance also ends every pending
  // call.
  if (edge == nullptr) {
    closestDistance = 0;
    closestTri = currentTri;
    closestXZ = c;
    closestEdge = nullptr;
    return;
  }
  const float d = SqrDistance(c, targetXZ);
  // Each deeper step must be strictly nearer, which stops the walk from bouncing between two
  // triangles. Written this way round, the test also stops on a NaN distance.
  if (!(d < closestDistance)) return;
  closestDistance = d;
  closestTri = currentTri;
  closestXZ = c;
  closestEdge = edge;

  if (edge->border) {
    // Slide along the border toward the corner ahead.
    const float t = Dot(targetXZ - posXZ, edge->xzDir);
    if (t > 0) corner = edge->verts[1];
    if (t < 0) corner = edge->verts[0];
  } else {
    MoveInternal(targetXZ, currentTri->tris[k], closestTri, closestDistance, closestXZ,
                 closestEdge);
  }
  if (corner == nullptr) return;
  // Trying the triangles around the corner lets the walk round a bend that no single edge crossing
  // would pass.
  for (const Tri* around : corner->tris) {
    if (closestDistance <= 0) break;
    if (around != currentTri) {
      MoveInternal(targetXZ, around, closestTri, closestDistance, closestXZ, closestEdge);
    }
  }
}

void NavPos::ConstrainToOne(const Tri* candidate, const Tri*& best, float& bestDistance,
                            Vec2& bestXZ) {
  const Vec2 c = candidate->ClampXZ(posXZ);
  const float s = SqrDistance(posXZ, c);
  // The first candidate is accepted at any distance, and on a tie the earlier one stays.
  if (best == nullptr || s < bestDistance) {
    best = candidate;
    bestDistance = s;
    bestXZ = c;
  }
}

void NavPos::Constrained(const Tri* best, Vec2 bestXZ) {
  tri = best;
  posXZ = bestXZ;
  hasY = false;
  hasBary = false;
}

// Weighted sum of a value read at the three corners: weights 0.5, 0.25, 0.25 with values 2, 4, 8
// give 1 + 1 + 2 = 4.
template <class Read>
auto NavPos::Blend(Read read) const {
  const Vec3 b = Bary();
  return read(tri->verts[0]) * b[0] + read(tri->verts[1]) * b[1] + read(tri->verts[2]) * b[2];
}

float NavPos::GetGrass() const {
  const NavigationMesh* mesh = GetNavigationMesh();
  return mesh ? mesh->grass : 0;
}

float NavPos::GetWallDistance() const {
  return Blend([](const Vert* v) { return v->distanceToWall; });
}
float NavPos::GetCliffDistance() const {
  return Blend([](const Vert* v) { return v->distanceToCliff; });
}
float NavPos::GetBorderDistance() const {
  return Blend([](const Vert* v) { return v->DistanceToBorder(); });
}
Vec3 NavPos::GetBorderVector() const {
  return Blend([](const Vert* v) { return v->BorderVector(); });
}
Vec3 NavPos::GetWallVector() const {
  return Blend([](const Vert* v) { return v->wallVector; });
}
Vec3 NavPos::GetCliffVector() const {
  return Blend([](const Vert* v) { return v->cliffVector; });
}
float NavPos::GetCliffyness() const {
  return Blend([](const Vert* v) { return v->cliffyness; });
}
float NavPos::GetWalliness() const {
  return Blend([](const Vert* v) { return v->Walliness(); });
}
Vec3 NavPos::GetSlope() const {
  return Blend([](const Vert* v) { return v->slope; });
}
Vec3 NavPos::GetNormal() const {
  return Blend([](const Vert* v) { return v->normal; });
}
// A triangle with all its corners on the border gives 1 throughout, even in its middle.
float NavPos::GetBorderness() const {
  return Blend([](const Vert* v) { return v->border ? 1.0f : 0.0f; });
}

float NavPos::GetBorderDistancePrecise() const {
  const Vec3 b = Bary();
  const Vec3 extents = GetNavigationMesh()->bounds.extents;
  float m = std::min(extents.x, extents.z);
  for (int k = 0; k < 3; ++k) {
    if (tri->edges[k]->border) m = std::min(m, tri->acrossEdgeLength[k] * b[k]);
  }
  for (int k = 0; k < 3; ++k) {
    m = std::min(m, tri->verts[k]->DistanceToBorder() + tri->acrossEdgeLength[k] * (1 - b[k]));
  }
  return m;
}

// Goes by the largest weight, not by measured distance. Ties favour the later corner, so 0.4, 0.4,
// 0.2 gives verts[1].
const Vert* NavPos::GetClosestVert() const {
  const Vec3 b = Bary();
  if (b[2] < std::max(b[0], b[1])) return b[0] > b[1] ? tri->verts[0] : tri->verts[1];
  return tri->verts[2];
}

const Vert* NavPos::GetSingleVert() const {
  constexpr float kOnCorner = 0.99f;
  const Vec3 b = Bary();
  for (int k = 0; k < 3; ++k) {
    if (b[k] > kOnCorner) return tri->verts[k];
  }
  return nullptr;
}

bool NavPos::TriCast(const NavPos& other) const {
  if (tri == nullptr) return false;
  // A triangle is convex, so two points in the same one need no cast.
  if (tri == other.tri) return true;
  return Tri::TriCastXZ(tri, posXZ, other.posXZ, other.tri);
}

// The tolerance is squared, about 0.00001 units. Positions at one point on a shared edge still
// differ if they hold different triangles.
bool operator==(const NavPos& a, const NavPos& b) {
  return a.tri == b.tri && SqrDistance(a.posXZ, b.posXZ) < 1e-10f;
}

// Walks like MoveTo, so a sum that would leave the mesh ends at the nearest point the walk found.
NavPos operator+(NavPos p, Vec3 v) {
  p.MoveTo(p.Pos() + v);
  return p;
}

NavPos operator-(NavPos p, Vec3 v) {
  p.MoveTo(p.Pos() - v);
  return p;
}

size_t NavPos::Hash() const {
  // Pos() would log an error on an empty position, so a height of 0 stands in.
  const Vec3 p = tri ? Pos() : Vec3(posXZ.x, 0, posXZ.y);
  size_t h = std::hash<const void*>{}(tri);
  h += std::hash<float>{}(p.x) ^ (std::hash<float>{}(p.y) << 1) ^ (std::hash<float>{}(p.z) << 2);
  return h;
}

}  // namespace skerwind
