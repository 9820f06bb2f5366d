/*
 * Grows a rounded outline over the walkable ground around one navmesh vertex and gives it a mesh,
 * a box collider and a distance field. Trace works from the vertex alone; Setup takes over its
 * result, or traces afresh when the result holds no field, and then builds the mesh. Spots are
 * afterwards linked in pairs through eight direction slots, which the straight-line search
 * follows. Highlights are blended on request from the sources registered at that moment.
 */
#include "game/navigation/spots/nav_spot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/lifetime.h"
#include "engine/core/transform.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spotter.h"

namespace skerwind {

DECLARE(NavSpot) { FIELDS(meshFilters); }

namespace {

// The outline of a spot: rim points pulled out toward this radius, hugging the terrain.
constexpr int kRimPoints = 16;
// A target rather than the final size: the midpoint of a point's neighbours lies inside the
// circle, so smoothing holds the rim short of it even on open ground.
constexpr float kRimRadius = 0.7f;
constexpr int kRelaxPasses = 30;
constexpr float kRimStep = 0.04f;
constexpr float kRimSmoothing = 0.4f;

}  // namespace

// Fills the normals in the order by which BuildOutlineMesh numbers its points: rim 0 to 15, inner
// 16 to 23, centre 24.
NavSpot::Traced NavSpot::Trace(const Vert& vert) {
  Traced traced;
  traced.field = std::make_unique<DistanceField>(*vert.NavMesh(), vert.index, "NavSpot");
  const NavPos at(&vert);
  TraceOutline(at, traced);
  for (size_t k = 0; k < traced.rim.size(); ++k) traced.normals[k] = traced.rim[k].GetNormal();
  for (size_t k = 0; k < traced.inner.size(); ++k) {
    traced.normals[traced.rim.size() + k] = traced.inner[k].GetNormal();
  }
  traced.normals.back() = at.GetNormal();
  return traced;
}

void NavSpot::Setup(const Vert* spotVert, Ref<NavSpotter> spotter, int spotIndex, float islandWidth,
                    Vec3 voxelNormal, Traced traced) {
  vert = spotVert;
  navSpotter = spotter;
  index = spotIndex;
  navPos = NavPos(vert);
  if (!traced.field) traced = Trace(*vert);
  distanceField = std::move(traced.field);
  // Must come before MakeOutline, which takes the mesh's origin from the transform.
  transform->SetPosition(navPos.WPos());

  // Adds the ground's slope, the way out from the mesh's origin and the voxel normal. The second
  // grows with distance: x = 10 at a width of 40 adds 0.25.
  Vec3 look(vert->normal.x, 0, vert->normal.z);
  look += navPos.Pos() / islandWidth;
  look += voxelNormal;
  look.y = 0;
  lookDir = Normalized(look);
  if (lookDir == Vec3(0)) lookDir = Vec3(0, 0, 1);
  SetEnabled(false);
  MakeOutline(traced);
}

void NavSpot::TraceOutline(const NavPos& at, Traced& traced) {
  const Vec3 centre = at.Pos();
  std::array<Vec3, kRimPoints> directions;
  for (int j = 0; j < kRimPoints; ++j) {
    const float angle = (static_cast<float>(j) + 0.5f) * 2 * std::numbers::pi_v<float> / kRimPoints;
    directions[j] = Vec3(std::sin(angle), 0, std::cos(angle)) * kRimRadius;
  }
  std::array<NavPos, kRimPoints>& rim = traced.rim;
  rim.fill(at);
  const Bounds local(centre, Vec3(kBoundsSize));
  for (int pass = 0; pass < kRelaxPasses; ++pass) {
    for (int f = 0; f < kRimPoints; ++f) {
      const int i1 = (f + 1) % kRimPoints;
      const int i2 = (f + 2) % kRimPoints;
      // Point i1 aims at direction f, so rim[1] heads for 11.25 degrees from +z and rim[0] for
      // 348.75. Points change in place, so later ones in a pass already see their moved neighbour.
      const Vec3 a = MoveTowards(rim[i1].Pos(), centre + directions[f], kRimStep);
      Vec3 b = Lerp(a, (rim[f].Pos() + rim[i2].Pos()) * 0.5f, kRimSmoothing);
      if (!local.Contains(b)) b = local.ClosestPoint(b);
      rim[i1].MoveTo(b);
    }
  }
  std::array<NavPos, kRimPoints / 2>& inner = traced.inner;
  for (int k = 0; k < kRimPoints / 2; ++k) {
    inner[k] = at;
    inner[k].MoveTo((centre + rim[2 * k + 1].Pos()) * 0.5f);
  }
}

void NavSpot::MakeOutline(const Traced& traced) {
  bounds = Bounds(transform->Position(), Vec3(kBoundsSize));
  BuildOutlineMesh(traced);
}

void NavSpot::BuildOutlineMesh(const Traced& traced) {
  // Positions are relative to the spot; v runs from 1 on the rim to 0 at the centre. The points
  // go by their place in `traced.normals`, each found in the world once.
  const Vec3 origin = transform->Position();
  constexpr int kInner = kRimPoints;
  constexpr int kCentre = kRimPoints + kRimPoints / 2;
  std::array<Vec3, kCentre + 1> world;
  for (int k = 0; k < kRimPoints; ++k) world[k] = traced.rim[k].WPos();
  for (int k = 0; k < kRimPoints / 2; ++k) world[kInner + k] = traced.inner[k].WPos();
  world[kCentre] = navPos.WPos();
  // 16 triangles along the rim, 8 between the rings and 8 round the centre, with no corner shared:
  // 96.
  constexpr size_t kCorners = 3 * (kRimPoints + kRimPoints / 2 + kRimPoints / 2);
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uv0, uv1;
  std::vector<int> indices;
  positions.reserve(kCorners);
  normals.reserve(kCorners);
  uv0.reserve(kCorners);
  uv1.reserve(kCorners);
  indices.reserve(kCorners);
  auto add = [&](int a, int b, int c, Vec3 weights) {
    const int corners[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      indices.push_back(static_cast<int>(positions.size()));
      const Vec3 local = world[corners[i]] - origin;
      positions.push_back(local);
      normals.push_back(traced.normals[corners[i]]);
      uv0.emplace_back(0, weights[i]);
      uv1.emplace_back(local.x + 0.5f, local.z + 0.5f);
    }
  };
  for (int n = 0; n < kRimPoints; ++n) {
    // Rim edges 2 and 3 both take inner point 1, which was placed halfway to rim[3], the point
    // they share.
    add(n, (n + 1) % kRimPoints, kInner + n / 2, {1, 1, 0.5f});
  }
  for (int e = 0; e < kRimPoints / 2; ++e) {
    // Fills the gaps between those pairs: e = 0 joins inner points 1 and 0 to rim[2], and e = 7
    // wraps round to rim[0].
    add(kInner + (e + 1) % 8, kInner + e, (2 * e + 2) % kRimPoints, {0.5f, 0.5f, 1});
  }
  for (int k = 0; k < kRimPoints / 2; ++k)
    add(kInner + k, kInner + (k + 1) % 8, kCentre, {0.5f, 0.5f, 0});
  const std::vector<Color32> colours(positions.size(), Color32(255, 255, 255, 255));

  if (!mesh) {
    if (navSpotter) meshPool = navSpotter->meshPool;
    mesh = meshPool ? meshPool->GetMesh() : CreateAsset<Mesh>();
  }
  mesh->Clear();
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetUvs(0, uv0);
  mesh->SetUvs(1, uv1);
  mesh->SetColors(colours);
  mesh->SetTriangles(indices);
  for (const Ref<MeshFilter>& filter : meshFilters) {
    if (filter) filter->mesh = mesh;
  }
  const Bounds local = mesh->GetBounds();
  const auto box = sceneObject->AddComponent<BoxCollider>();
  box->SetCenter(local.center);
  // The margin gives the box some height even where the outline is flat.
  box->SetSize(local.Size() + Vec3(0.1f));
  meshBounds = local;
  meshBounds.center += origin;
}

// A set pool means that the mesh was borrowed from it; otherwise the spot created the mesh and
// destroys it.
void NavSpot::OnDestroy() {
  if (meshPool) {
    meshPool->ReturnMesh(mesh);
  } else if (mesh) {
    Destroy(mesh);
  }
  mesh = {};
  distanceField.reset();
  highlights.clear();
  neighbours = {};
}

// Adding a source twice counts once. The order of adding is the order of blending.
void NavSpot::AddHighlight(IHighlight* highlight) {
  if (std::ranges::find(highlights, highlight) == highlights.end()) highlights.push_back(highlight);
}

bool NavSpot::RemoveHighlight(IHighlight* highlight) {
  const auto found = std::ranges::find(highlights, highlight);
  if (found == highlights.end()) return false;
  highlights.erase(found);
  return true;
}

// Lays each source over the earlier ones by its alpha: two of alpha 0.5 give 0.5, then 0.75.
// Without sources the result is fully clear.
Color NavSpot::GetHighlightColor() const {
  Color c(0, 0, 0, 0);
  for (const IHighlight* source : highlights) {
    const Color t = source->HighlightColor();
    const float a = Clamp01(t.a);
    c = Color(Lerp(c.r, t.r, a), Lerp(c.g, t.g, a), Lerp(c.b, t.b, a), Lerp(c.a, 1.0f, a));
  }
  return c;
}

// Numbers 45-degree sectors from +z toward +x, ignoring height: +x gives 2, while -x rounds to -2
// and wraps to 6. Both -4 and 4 become 4.
int NavSpot::GetNeighbourIndex(Vec3 diff) {
  const int octant = RoundToInt(std::atan2(diff.x, diff.z) * 4 / std::numbers::pi_v<float>);
  return (octant + 8) % 8;
}

// A slot is named by the direction from the neighbour to its holder. If b lies toward -x of a, a
// files b under 2 and b files a under 6. DiagonalSpotCast must subtract in the same order.
void NavSpot::MaybeSetupNeighbours(NavSpot& a, NavSpot& b) {
  const Vec3 diff = a.vert->pos - b.vert->pos;
  const Vec3 d = glm::abs(diff);
  if (d.y > kMaxClimb || d.x > kMaxReach || d.z > kMaxReach) return;
  const int k = GetNeighbourIndex(diff);
  if (!a.navPos.TriCast(b.navPos)) return;
  a.neighbours[k] = &b;
  b.neighbours[(k + 4) % 8] = &a;
}

// Follows a single slot from a, so it succeeds only along an unbroken chain of links in that
// direction; a spot reaches itself at once.
bool NavSpot::DiagonalSpotCast(const NavSpot* a, const NavSpot* b) {
  const int k = GetNeighbourIndex(a->vert->pos - b->vert->pos);
  for (const NavSpot* s = a; s != nullptr; s = s->neighbours[k]) {
    if (s == b) return true;
  }
  return false;
}

// Needs the field that Setup stores and OnDestroy drops.
float NavSpot::GetDistanceFrom(const NavPos& p) const { return distanceField->SampleDistance(p); }

void NavSpot::SampleDistanceDir(const NavPos& p, Vec3& dir, float& dist) const {
  distanceField->Sample(p, dir, dist);
}

Vec3 NavSpot::EndPointPosition() const { return transform->Position(); }

}  // namespace skerwind
