/*
 * Builds the derived geometry of a walkable mesh's vertices, edges and triangles, and answers
 * point and straight-line queries on them. Building an edge registers its two pipes with its end
 * vertices. `Tri::Setup` then derives planes and neighbours, `Edge::Setup2` uses those planes to
 * sort borders into cliffs and walls and marks the border vertices, and `Vert::Setup2` uses both
 * results to order its fan, so they run in that order. Queries work in the mesh's local space; the
 * `WPos` methods convert through the mesh where there is one.
 */
#include "game/navigation/mesh/nav_elements.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "game/foundation/math/extra_geometry.h"
#include "game/foundation/math/vector_extensions.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {
namespace {

// A cliff is found by a ray from above the lip, slanting outward and down; ground met on the way
// means the border is a wall.
constexpr float kCliffRayLift = 0.15f;
constexpr float kCliffRayInset = 0.05f;
constexpr float kCliffRayDrop = 0.03f;
constexpr float kCliffRayReach = 0.3f;
// A triangle leaning this much toward the inside descends from its edge: that edge is a wall.
constexpr float kInwardLean = 0.1f;

}  // namespace

// A border edge has only `tris[0]`, so its forward pipe has no `Tri1` and its backward pipe no
// `Tri0`. The fan walk in `Vert::Setup2` starts and ends by this.
Tri* Pipe::Tri0() const { return forward ? edge->tris[0] : edge->tris[1]; }
Tri* Pipe::Tri1() const { return forward ? edge->tris[1] : edge->tris[0]; }

NavigationMesh* Vert::NavMesh() const { return tris.empty() ? nullptr : tris[0]->navigationMesh; }

Vec3 Vert::WPos() const {
  const NavigationMesh* mesh = NavMesh();
  return mesh ? mesh->LocalToWorld(pos) : pos;
}

// A triangle gives a third of its area to each corner, so the cells of all vertices add up to the
// area of the mesh.
float Vert::CellArea() const {
  float area = 0;
  for (const Tri* tri : tris) area += tri->Area();
  return area / 3;
}

NavPos Vert::GetNavPos() const { return NavPos(this); }

bool Vert::Adjacent(const NavPos& navPos) const {
  return std::ranges::find(tris, navPos.GetTri()) != tris.end();
}

bool Vert::Adjacent(const Vert* other) const {
  return std::ranges::any_of(pipes, [other](const Pipe* pipe) { return pipe->OutVert() == other; });
}

// Needs a fan that `Setup2` has ordered and at least one pipe. The two ends of the range are
// answered first, because a rotation of 1 would otherwise index one past the last triangle.
NavPos Vert::GetCellPos(float rotation, float length) const {
  length = Clamp01(length);
  const int count = static_cast<int>(pipes.size());
  if (rotation <= 0) {
    const Pipe* pipe = pipes[0];
    return NavPos(pipe->Tri0(), Lerp(pos, pipe->OutVert()->pos, length * 0.5f));
  }
  if (rotation >= 1) {
    const Pipe* pipe = border ? pipes[count - 1] : pipes[0];
    return NavPos(pipe->Tri1(), Lerp(pos, pipe->OutVert()->pos, length * 0.5f));
  }
  // The whole part of `r` picks the triangle, the fraction the place within it. With 4 triangles,
  // rotation 0.3 gives r = 1.2: triangle 1, 40% of the way from the middle of pipe 1 to the
  // triangle's centre. Rotation 0.45 gives r = 1.8: the same triangle, but measured from pipe 2,
  // with a = 1 - 0.6 = 0.4.
  const float r = rotation * static_cast<float>(tris.size());
  const int s = static_cast<int>(r);
  const float f = r - static_cast<float>(s);
  float a = 2 * r - std::floor(2 * r);
  int pipeIndex = s;
  if (f > 0.5f) {
    pipeIndex = (s + 1) % count;
    a = 1 - a;
  }
  const Vec3 middle = (pos + pipes[pipeIndex]->OutVert()->pos) * 0.5f;
  const Vec3 outer = Lerp(middle, tris[s]->pos, a);
  return NavPos(tris[s], Lerp(pos, outer, length));
}

bool Vert::Setup2() {
  const int count = static_cast<int>(pipes.size());
  if (count == 0) return false;
  // On a border the walk has to begin at the pipe with nothing on its `Tri1` side; from any other
  // it would reach the gap before passing every triangle.
  auto start = std::ranges::find_if(pipes, [](Pipe* p) { return p->forward && p->edge->border; });
  Pipe* current = start != pipes.end() ? *start : pipes[0];

  // Walk the fan from each pipe toward its tri0 side. Where two fans meet at this vertex alone,
  // the first ends on a border with nothing beyond, and the walk goes on from the next fan's
  // forward border pipe; the build then drops the smaller piece and sets this vertex up again.
  int placed = 0;
  // One round fewer than there are pipes, as the last one is left in its place. A border vertex
  // with 3 triangles has 4 pipes: three rounds place all the triangles and the backward border
  // pipe stays in slot 3. Afterwards `tris[k]` lies between `pipes[k]` and `pipes[k + 1]`, which
  // the sums below and `GetCellPos` rely on.
  for (int i = 0; i < count - 1; ++i) {
    pipes.erase(std::ranges::find(pipes, current));
    pipes.insert(pipes.begin() + i, current);
    Tri* side = current->Tri0();
    const auto unplaced = pipes.begin() + i + 1;
    if (side == nullptr) {
      const auto next = std::find_if(unplaced, pipes.end(), [](const Pipe* p) {
        return p->forward && p->edge->border && p->Tri1() == nullptr;
      });
      if (next == pipes.end()) return false;
      current = *next;
      continue;
    }
    if (auto held = std::ranges::find(tris, side); held != tris.end()) tris.erase(held);
    // `placed` counts apart from `i`, since a pipe at a gap uses up a round without placing a
    // triangle.
    tris.insert(tris.begin() + std::min<int>(placed++, static_cast<int>(tris.size())), side);
    auto next = std::ranges::find_if(pipes, [side](Pipe* p) { return p->Tri1() == side; });
    if (next == pipes.end()) return false;
    current = *next;
  }

  Vec3 normalSum(0);
  for (size_t k = 0; k < tris.size(); ++k) {
    normalSum += tris[k]->Up() * Angle(pipes[k]->Dir(), pipes[(k + 1) % count]->Dir());
  }
  normal = Normalized(normalSum);

  Vec3 downhill(0);
  // Pipes on both sides pull the same way: a descending (0.8, -0.6, 0) and a climbing (-0.8, 0.6,
  // 0) each add (0.48, -0.36, 0).
  for (const Pipe* pipe : pipes) downhill += pipe->Dir() * -pipe->Dir().y;
  slope = downhill / static_cast<float>(count);

  // Cleared first because a vertex may be set up more than once and the angles are added on.
  for (Pipe* pipe : pipes) pipe->weight = 0;
  const int sectors = border ? count - 1 : count;
  for (int k = 0; k < sectors; ++k) {
    const float angle = Angle(pipes[k]->Dir(), pipes[(k + 1) % count]->Dir());
    pipes[k]->weight += angle;
    pipes[(k + 1) % count]->weight += angle;
  }
  // The two end pipes touch one sector, the others two. With two sectors of 90 degrees the weights
  // are 90, 180, 90; doubling the ends makes them equal, a third each once divided by the sum.
  if (border) {
    pipes[0]->weight *= 2;
    pipes[count - 1]->weight *= 2;
  }
  float sum = 0;
  for (const Pipe* pipe : pipes) sum += pipe->weight;
  if (sum > 0) {
    for (Pipe* pipe : pipes) pipe->weight /= sum;
  }
  return true;
}

void Vert::Release() {
  tris.clear();
  pipes.clear();
}

Edge::Edge(Vert* a, Vert* b) : verts{a, b} {
  pos = (a->pos + b->pos) * 0.5f;
  length = Length(b->pos - a->pos);
  dir = length > 0 ? (b->pos - a->pos) / length : Vec3(0);
  cost = length;
  const Vec2 xz = b->Xz() - a->Xz();
  xzLength = Length(xz);
  xzDir = Normalized(xz);
  // The vertices keep pointers to these pipes, which live inside the edge, so an edge must stay at
  // its address: a copied or moved one would still point into the old object.
  ownPipes[0] = Pipe{this, 0, true};
  ownPipes[1] = Pipe{this, 0, false};
  for (int i = 0; i < 2; ++i) {
    pipes[i] = &ownPipes[i];
    ownPipes[i].InVert()->pipes.push_back(&ownPipes[i]);
  }
}

Vec3 Edge::WPos() const {
  const NavigationMesh* mesh = tris[0] ? tris[0]->navigationMesh : nullptr;
  return mesh ? mesh->LocalToWorld(pos) : pos;
}

std::optional<std::array<Vec3, 2>> Edge::CliffRay() const {
  if (!border) return std::nullopt;
  const Vec3 across = Cross(dir, -tris[0]->Up());
  const Vec3 inward = Normalized(Vec3(across.x, 0, across.z));
  const Vec3 lean(tris[0]->Up().x, 0, tris[0]->Up().z);
  // Negated rather than written as >=, so that a NaN also yields no ray.
  if (!(Dot(inward, lean) < kInwardLean)) return std::nullopt;
  // The ray falls 0.18 over a run of 0.35, so it meets ground level with the edge about 0.24
  // outside it.
  return std::array{pos + Vec3(0, kCliffRayLift, 0) + kCliffRayInset * inward,
                    pos + Vec3(0, -kCliffRayDrop, 0) - kCliffRayReach * inward};
}

// Without a probe or a ray `ground` stays empty, which leaves `cliff` as it was, false by default:
// a wall.
void Edge::Setup2(const GroundProbe& probe) {
  std::optional<bool> ground;
  if (probe) {
    if (const std::optional<std::array<Vec3, 2>> ray = CliffRay())
      ground = probe((*ray)[0], (*ray)[1]);
  }
  Setup2(ground);
}

void Edge::Setup2(std::optional<bool> ground) {
  if (!border) return;
  verts[0]->border = verts[1]->border = true;
  borderVector = Cross(dir, -tris[0]->Up());
  if (ground) cliff = !*ground;

  // Each border edge adds half to both its ends, so a vertex between two cliff edges reaches a
  // `cliffyness` of 1 and one between a cliff and a wall 0.5. The sums are never reset here, so a
  // second call on the same edge would count it twice.
  for (Vert* vert : verts) {
    if (cliff) {
      vert->cliffVector += borderVector * 0.5f;
      vert->cliffyness += 0.5f;
      vert->distanceToCliff = 0;
    } else {
      vert->wallVector += borderVector * 0.5f;
      vert->distanceToWall = 0;
    }
  }
}

// The end vertices still list these pipes, and a pipe without its edge can no longer be asked for
// its ends, direction or triangles.
void Edge::Release() {
  verts = {};
  tris = {};
  pipes = {};
  for (Pipe& pipe : ownPipes) pipe.Release();
}

float Tri::Area() const { return acrossEdgeLength[0] * edges[0]->length * 0.5f; }

// Counts corners on a border, not border edges: a triangle with no border edge can still count 3.
int Tri::BorderCount() const {
  return static_cast<int>(std::ranges::count_if(verts, [](const Vert* v) { return v->border; }));
}

Vec3 Tri::WPos() const { return navigationMesh ? navigationMesh->LocalToWorld(pos) : pos; }

NavPos Tri::GetNavPos() const { return NavPos(this); }

Vec3 Tri::WorldToBary(Vec2 xz) const {
  Vec3 w;
  for (int k = 0; k < 3; ++k) {
    // Distance from edge k divided by the height of corner k above it: 0.5 from the edge with a
    // height of 2 gives 0.25. The edge's own height drops out, as the across vectors are
    // horizontal.
    w[k] = Dot(acrossEdgeInverse[k], Vec3(xz.x, 0, xz.y) - edges[k]->pos);
  }
  return w;
}

Vec3 Tri::BaryToWorld(Vec3 w) const {
  return w[0] * verts[0]->pos + w[1] * verts[1]->pos + w[2] * verts[2]->pos;
}

bool Tri::ContainsXZ(Vec2 xz) const {
  for (int k = 0; k < 3; ++k) {
    if (Dot(GetXZ(acrossEdge[k]), xz - GetXZ(edges[k]->pos)) < 0) return false;
  }
  return true;
}

Vec2 Tri::ClampXZ(Vec2 xz, int& edgeIndex, Edge*& clampingEdge, Vert*& clampingVert) const {
  edgeIndex = -1;
  clampingEdge = nullptr;
  clampingVert = nullptr;
  for (int k = 0; k < 3; ++k) {
    Edge* edge = edges[k];
    const Vec2 across = GetXZ(acrossEdge[k]);
    const float outside = Dot(across, xz - edge->verts[0]->Xz());
    if (outside >= 0) continue;
    clampingEdge = edge;
    edgeIndex = k;
    const float t = Dot(edge->xzDir, xz - edge->verts[0]->Xz());
    if (t <= 0) {
      clampingVert = edge->verts[0];
      return edge->verts[0]->Xz();
    }
    if (t >= edge->xzLength) {
      clampingVert = edge->verts[1];
      return edge->verts[1]->Xz();
    }
    // `outside` is negative here, so this moves the point inward: 0.3 beyond the edge, it goes
    // back 0.3 and lands on it. `clampingVert` stays null.
    return xz - across * outside;
  }
  return xz;
}

Vec2 Tri::ClampXZ(Vec2 xz) const {
  int edgeIndex;
  Edge* edge;
  Vert* vert;
  return ClampXZ(xz, edgeIndex, edge, vert);
}

Vec3 Tri::ClampWorldPos(Vec3 p) const {
  const Vec2 c = ClampXZ(GetXZ(p));
  return {c.x, GetY(c), c.y};
}

// `min` must be one of the three weights exactly, as they are compared for equality; on a tie the
// lowest index wins.
int Tri::GetEdgeIndex(float min, Vec3 w) {
  if (w[0] == min) return 0;
  return w[1] == min ? 1 : 2;
}

void Tri::Setup() {
  planeNormal = Normalized(Cross(verts[1]->pos - verts[0]->pos, verts[2]->pos - verts[0]->pos));
  planeDistance = -Dot(planeNormal, verts[1]->pos);
  if (planeNormal.y != 0) {
    // Heights above (0, 0), (1, 0) and (0, 1), from Dot(n, p) + d = 0.
    constant = -planeDistance / planeNormal.y;
    // The differences are the slopes: a normal of (0.6, 0.8, 0) gives -0.75 in x. A vertical
    // triangle has no height over a point, so the other branch avoids the division and `GetY`
    // returns 0.
    const float h1 = (-planeDistance - planeNormal.x) / planeNormal.y;
    const float h2 = (-planeDistance - planeNormal.z) / planeNormal.y;
    coefficient = {h1 - constant, h2 - constant};
  } else {
    constant = 0;
    coefficient = Vec2(0);
  }

  for (int k = 0; k < 3; ++k) {
    tris[k] = edges[k]->tris[0] == this ? edges[k]->tris[1] : edges[k]->tris[0];
  }
  singleBorderIndex = -1;
  for (int k = 0; k < 3; ++k) {
    if (edges[k]->border) {
      singleBorderIndex = static_cast<int8_t>(k);
      break;
    }
  }

  for (int k = 0; k < 3; ++k) {
    alongEdge[k] = verts[(k + 1) % 3]->pos - verts[(k + 2) % 3]->pos;
    // Points toward corner k only with the winding that turns the plane normal up; `ContainsXZ`
    // and `ClampXZ` read its sign as inside or outside.
    acrossEdge[k] = Normalized(Cross(alongEdge[k], Vec3(0, 1, 0)));
    acrossEdgeLength[k] = Dot(acrossEdge[k], verts[k]->pos - edges[k]->pos);
    acrossEdgeInverse[k] = acrossEdge[k] / acrossEdgeLength[k];
  }

  Vec3 weighted(0);
  float total = 0;
  for (const Edge* edge : edges) {
    // Weighting by length differs from the mean of the corners: a right triangle with legs 3 and 4
    // along the axes has its centre at (1, 1.5), not (1, 1.33).
    weighted += edge->pos * edge->length;
    total += edge->length;
  }
  pos = weighted / total;
}

void Tri::Release() {
  navigationMesh = nullptr;
  verts = {};
  edges = {};
  tris = {};
}

// `endTri` must not be null unless `tri` is, since its centre is read.
bool Tri::TriCastXZ(const Tri* tri, Vec2 startXZ, Vec2 endXZ, const Tri* endTri) {
  constexpr int kMaxCrossings = 99;
  constexpr float kPull = 0.001f;
  if (tri == nullptr) return false;
  if (tri == endTri) return true;
  // Both ends are drawn 0.1% toward a triangle's centre, so that a point on an edge or corner
  // falls clearly to one side.
  const Vec2 p2 = Lerp(endXZ, GetXZ(endTri->pos), kPull);
  const Edge* crossed = nullptr;
  int crossings = 0;
  const Tri* current = tri;
  Vec2 start = startXZ;
  while (true) {
    const Vec2 p1 = Lerp(start, GetXZ(current->pos), kPull);
    bool left = false;
    for (int k = 0; k < 3 && !left; ++k) {
      const Edge* edge = current->edges[k];
      // The new start lies on the edge just crossed, which would otherwise be met again and lead
      // back.
      if (edge == crossed) continue;
      Vec2 x;
      if (!ExtraMath::LineIntersection(p1, p2, edge->verts[0]->Xz(), edge->verts[1]->Xz(), x)) {
        continue;
      }
      // Meeting an edge within about 0.03 of the target counts as arrival, but only at a matching
      // height, so a surface above or below `endTri` does not pass for it.
      if (SqrDistance(x, p2) < 0.001f && std::abs(current->GetY(x) - endTri->GetY(x)) < 0.1f) {
        return true;
      }
      const Tri* next = current->tris[k];
      if (next == nullptr) return false;
      if (next == endTri) return true;
      if (crossings == kMaxCrossings) return false;
      ++crossings;
      crossed = edge;
      start = x;
      current = next;
      left = true;
    }
    // The line ends inside a triangle that is not `endTri`, for example one that lies over it.
    if (!left) return false;
  }
}

bool Tri::TriCast(Vec3 target, const Tri* endTri) const {
  return TriCastXZ(this, GetXZ(pos), GetXZ(target), endTri);
}

bool Tri::TriCast(const Tri* targetTri) const {
  return targetTri == this || TriCast(targetTri->pos, targetTri);
}

}  // namespace skerwind
