#include "game/navigation/spots/nav_spot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/transform.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {

DECLARE(NavSpot) {}

namespace {

// The outline of a spot: rim points pulled out toward this radius, hugging the terrain.
constexpr int kRimPoints = 16;
constexpr float kRimRadius = 0.7f;
constexpr int kRelaxPasses = 30;
constexpr float kRimStep = 0.04f;
constexpr float kRimSmoothing = 0.4f;

}  // namespace

void NavSpot::Setup(const Vert* spotVert, Ref<NavSpotter> spotter, int spotIndex, float islandWidth,
                    Vec3 voxelNormal) {
  vert = spotVert;
  navSpotter = spotter;
  index = spotIndex;
  navPos = NavPos(vert);
  distanceField =
      std::make_unique<DistanceField>(*navPos.GetNavigationMesh(), vert->index, "NavSpot");
  transform->SetPosition(navPos.Pos());

  Vec3 look(vert->normal.x, 0, vert->normal.z);
  look += navPos.Pos() / islandWidth;
  look += voxelNormal;
  look.y = 0;
  lookDir = Normalized(look);
  if (lookDir == Vec3(0)) lookDir = Vec3(0, 0, 1);
  SetEnabled(false);
  MakeOutline();
}

void NavSpot::MakeOutline() {
  const Vec3 centre = navPos.Pos();
  bounds = Bounds(transform->Position(), Vec3(kBoundsSize));
  std::array<Vec3, kRimPoints> directions;
  for (int j = 0; j < kRimPoints; ++j) {
    const float angle = (static_cast<float>(j) + 0.5f) * 2 * std::numbers::pi_v<float> / kRimPoints;
    directions[j] = Vec3(std::sin(angle), 0, std::cos(angle)) * kRimRadius;
  }
  std::array<NavPos, kRimPoints> rim;
  rim.fill(navPos);
  const Bounds local(centre, Vec3(kBoundsSize));
  for (int pass = 0; pass < kRelaxPasses; ++pass) {
    for (int f = 0; f < kRimPoints; ++f) {
      const int i1 = (f + 1) % kRimPoints;
      const int i2 = (f + 2) % kRimPoints;
      const Vec3 a = MoveTowards(rim[i1].Pos(), centre + directions[f], kRimStep);
      Vec3 b = Lerp(a, (rim[f].Pos() + rim[i2].Pos()) * 0.5f, kRimSmoothing);
      if (!local.Contains(b)) b = local.ClosestPoint(b);
      rim[i1].MoveTo(b);
    }
  }
  Bounds outline(centre, Vec3(0));
  for (const NavPos& point : rim) outline.Encapsulate(point.Pos());
  meshBounds = outline;
  meshBounds.center += transform->Position() - centre;
}

void NavSpot::AddHighlight(IHighlight* highlight) {
  if (std::ranges::find(highlights, highlight) == highlights.end()) highlights.push_back(highlight);
}

bool NavSpot::RemoveHighlight(IHighlight* highlight) {
  const auto found = std::ranges::find(highlights, highlight);
  if (found == highlights.end()) return false;
  highlights.erase(found);
  return true;
}

Color NavSpot::GetHighlightColor() const {
  Color c(0, 0, 0, 0);
  for (const IHighlight* source : highlights) {
    const Color t = source->HighlightColor();
    const float a = Clamp01(t.a);
    c = Color(Lerp(c.r, t.r, a), Lerp(c.g, t.g, a), Lerp(c.b, t.b, a), Lerp(c.a, 1.0f, a));
  }
  return c;
}

int NavSpot::GetNeighbourIndex(Vec3 diff) {
  const int octant = RoundToInt(std::atan2(diff.x, diff.z) * 4 / std::numbers::pi_v<float>);
  return (octant + 8) % 8;
}

void NavSpot::MaybeSetupNeighbours(NavSpot& a, NavSpot& b) {
  const Vec3 diff = a.vert->pos - b.vert->pos;
  const Vec3 d = glm::abs(diff);
  if (d.y > kMaxClimb || d.x > kMaxReach || d.z > kMaxReach) return;
  const int k = GetNeighbourIndex(diff);
  if (!a.navPos.TriCast(b.navPos)) return;
  a.neighbours[k] = &b;
  b.neighbours[(k + 4) % 8] = &a;
}

bool NavSpot::DiagonalSpotCast(const NavSpot* a, const NavSpot* b) {
  const int k = GetNeighbourIndex(a->vert->pos - b->vert->pos);
  for (const NavSpot* s = a; s != nullptr; s = s->neighbours[k]) {
    if (s == b) return true;
  }
  return false;
}

float NavSpot::GetDistanceFrom(const NavPos& p) const { return distanceField->SampleDistance(p); }

void NavSpot::SampleDistanceDir(const NavPos& p, Vec3& dir, float& dist) const {
  distanceField->Sample(p, dir, dist);
}

Vec3 NavSpot::EndPointPosition() const { return transform->Position(); }

}  // namespace skerwind
