/*
 * Finds an island's beaches on the navigation mesh and checks that enough of their length can be
 * landed on. Build pools the border vertices that touch beach edges, and MakeBeach takes them out
 * again as it chains them into beaches. Positions are then spaced along the beaches that are not
 * puddles, and each is tested for a clear approach from the sea. Both the total and the reachable
 * length are held against the minimum, and a shortfall is reported as a broken step.
 */
#include "game/islandgen/beaches/beaches.h"

#include <cmath>
#include <limits>

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/campaign/level_node.h"
#include "game/foundation/math/vector_extensions.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/village.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {
namespace {

/// How far out at sea a landing test starts.
constexpr float kApproach = 100;
/// How near to the position the landing test's ball comes.
constexpr float kShortOfShore = 0.2f;

}  // namespace

DECLARE(Beaches) {}

Beaches::Beach::Pos::Pos(const NavPos& at, float distance0, float distance1, const Beach& on,
                         const Village* village)
    : navPos(at), beach(&on) {
  distToEdge = on.loop ? on.length : std::min(distance0, distance1);
  const float toHouse =
      village ? village->SampleDistanceToHouse(navPos) : std::numeric_limits<float>::max();
  // 1 within one unit of a house, 0.5 at 1.5 units and 0 from two units on. Without a village the
  // distance is the largest float, which gives 0.
  randomOffset = std::clamp(2 - toHouse, 0.0f, 1.0f);
  dir = -navPos.GetCliffVector();
}

std::vector<Beaches::Beach::Pos> Beaches::Beach::GetBeachPosList(float spacing,
                                                                 const Village* village) const {
  std::vector<Pos> list;
  const float total = length;
  if (!(total > 0) || edges.empty()) return list;
  // Spreads the remainder over the steps. A length of 10 with a spacing of 3 has 1 left over, so
  // the step is 3.3 and positions lie at 0, 3.3, 6.6 and 9.9. The spacing must be above zero.
  const float step = spacing + std::fmod(total, spacing) / (total / spacing);
  size_t edge = 0;
  NavPos navPos(edges[edge]);
  float s = 0;
  float along = 0;
  while (true) {
    // Here s is the distance into the current edge, and one step may carry it over several short
    // edges; along keeps the distance from the start.
    while (s > edges[edge]->length) {
      s -= edges[edge]->length;
      if (++edge == edges.size()) return list;
      navPos = NavPos(edges[edge]);
    }
    const Edge* e = edges[edge];
    const float t = e->length > 0 ? s / e->length : 0;
    navPos.SetPos(e->verts[0]->pos + (e->verts[1]->pos - e->verts[0]->pos) * t);
    list.emplace_back(navPos, along, total - along, *this, village);
    along += step;
    s += step;
    if (!(along < total)) return list;
  }
}

NavPos Beaches::Beach::GetNavPos(float distance) const {
  if (distance < 0 || edges.empty()) return verts.empty() ? NavPos() : verts.front()->GetNavPos();
  for (const Edge* e : edges) {
    // With edges of 4 and 6, a distance of 7 lands 3 into the second. The strict comparison also
    // passes over edges of no length, which would divide by zero.
    if (e->length > distance) {
      NavPos navPos(e);
      navPos.SetPos(e->verts[0]->pos +
                    (e->verts[1]->pos - e->verts[0]->pos) * (distance / e->length));
      return navPos;
    }
    distance -= e->length;
  }
  return verts.back()->GetNavPos();
}

void Beaches::Extend(Beach& beach, Vert* from, bool forward, std::vector<Vert*>& pool) {
  for (const Pipe* pipe : from->pipes) {
    if (!pipe->edge->Beach() || pipe->forward != forward) continue;
    Vert* next = pipe->OutVert();
    const auto found = std::ranges::find(pool, next);
    // A vertex missing from the pool has been taken already, which marks the beach as a loop and
    // ends the chain there.
    if (found == pool.end()) {
      beach.loop = true;
      continue;
    }
    pool.erase(found);
    if (forward) {
      beach.verts.push_back(next);
      beach.edges.push_back(pipe->edge);
    } else {
      // Going backward, both go in at the front, so the lists stay in forward order.
      beach.verts.insert(beach.verts.begin(), next);
      beach.edges.insert(beach.edges.begin(), pipe->edge);
    }
    beach.length += pipe->edge->length;
    Extend(beach, next, forward, pool);
  }
}

bool Beaches::IsPuddle(const Beach& beach) {
  if (!beach.loop) return false;
  const size_t n = beach.edges.size();
  float sum = 0;
  // Adds up the turns between neighbouring edges, wrapping from the last to the first. A turn
  // against the next edge's border vector counts as negative, so the sign tells to which side the
  // ring bends overall.
  for (size_t i = 1; i <= n; ++i) {
    const Edge* a = beach.edges[i - 1];
    const Edge* b = beach.edges[i % n];
    const Vec2 da(a->dir.x, a->dir.z), db(b->dir.x, b->dir.z);
    const float angle = SqrLength(da) == 0 || SqrLength(db) == 0 ? 0 : Angle(da, db);
    sum += angle * (Dot(a->dir, b->borderVector) < 0 ? -1.0f : 1.0f);
  }
  return sum > 0;
}

std::shared_ptr<Beaches::Beach> Beaches::MakeBeach(Vert* start, std::vector<Vert*>& pool) {
  auto beach = std::make_shared<Beach>();
  beach->verts.push_back(start);
  // Taken out first, so that coming back round to it is seen as a loop.
  std::erase(pool, start);
  Extend(*beach, start, true, pool);
  if (!beach->loop) Extend(*beach, start, false, pool);
  beach->color = Color::FromHsv(Random::Value(), 1, 1);
  beach->puddle = IsPuddle(*beach);
  if (beach->puddle) beach->color = kBlack;
  return beach;
}

std::vector<Beaches::Beach::Pos> Beaches::GetBeachPositions(float spacing) const {
  std::vector<Beach::Pos> positions;
  for (const auto& beach : beaches) {
    if (beach->puddle) continue;
    std::vector<Beach::Pos> along = beach->GetBeachPosList(spacing, village.Get());
    positions.insert(positions.end(), along.begin(), along.end());
  }
  return positions;
}

// The ball starts 100 units out and moves in until its surface is 0.2 short of the position: with
// a radius of 1 the cast is 98.8 long. The height in dir is ignored.
bool Beaches::RadiusCheck(const NavPos& navPos, Vec3 dir, float radius) {
  const Vec3 d = Normalized(GetZeroY(dir));
  const Vec3 origin = navPos.WPos() + kApproach * d;
  return !Physics::SphereCast(Ray(origin, -d), radius, kApproach - radius - kShortOfShore,
                              LayerMaster::moduleMask);
}

Routine<GenInfo> Beaches::OnIslandProcess(Ref<Island> island, const SavedWave&) {
  SetIsland(island);
  Ref<NavigationMesh> mesh;
  if (island->navManager) mesh = island->navManager->navigationMesh;
  const float minimumBeach = island->levelNode ? island->levelNode->minimumBeach : 0.0f;
  const Ref<Village> houses = island->village
                                  ? island->village
                                  : island->GetComponentInChildren<Village>(Inactive::Include);
  auto build = Build(mesh, minimumBeach, houses);
  while (build.Step()) co_yield build.Current();
}

Routine<GenInfo> Beaches::Build(Ref<NavigationMesh> mesh, float minimumBeach, Ref<Village> owner) {
  village = owner;
  std::vector<Vert*> pool;
  if (mesh) {
    for (Vert* v : mesh->verts) {
      if (!v->border) continue;
      if (std::ranges::any_of(v->pipes, [](const Pipe* p) { return p->edge->Beach(); })) {
        pool.push_back(v);
      }
      co_yield GenInfo("Constructing beach");
    }
  }
  // MakeBeach removes at least its start vertex from the pool, so the loop ends.
  while (!pool.empty()) {
    beaches.push_back(MakeBeach(pool.front(), pool));
    potentialLength += beaches.back()->length;
    co_yield GenInfo("Constructing beach");
  }
  if (potentialLength < minimumBeach) {
    co_yield GenInfo("Not enough potential beach!", GenInfo::Mode::broken);
  }

  beachLength = 0;
  for (const Beach::Pos& position : GetBeachPositions(kSpacing)) {
    const Vec3 dir = -GetZeroY(position.navPos.GetCliffVector());
    // Each reachable position counts as kSpacing, though the real step may be longer, so the sum
    // is an estimate.
    if (RadiusCheck(position.navPos, dir, kLandingRadius)) beachLength += kSpacing;
    co_yield GenInfo("Validating beach");
  }
  if (beachLength < minimumBeach) co_yield GenInfo("Not enough beach!", GenInfo::Mode::broken);
  co_yield {};
}

void Beaches::OnDrawGizmos() {
  for (const auto& beach : beaches) {
    Gizmos::color = beach->color;
    for (const Edge* e : beach->edges) Gizmos::DrawLine(e->verts[0]->WPos(), e->verts[1]->WPos());
  }
}

}  // namespace skerwind
