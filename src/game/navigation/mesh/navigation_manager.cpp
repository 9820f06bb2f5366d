/*
 * Collects the walkable triangles of a solved island layout, adjusts their vertices and feeds them
 * to the navigation mesh. OnIslandProcess turns the island into a Site and runs Build, which
 * gathers module by module, applies Nudge to the whole list, steps through the mesh setup and then
 * totals the beach edges. Progress and failure both travel out as yielded GenInfo values. Build
 * keeps only a reference to the layout, so the layout must outlive the routine.
 */
#include "game/navigation/mesh/navigation_manager.h"

#include <algorithm>

#include "engine/gfx/mesh_renderer.h"
#include "engine/physics/physics.h"
#include "game/campaign/level_node.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {

DECLARE(NavigationManager) { FIELDS(navigationMesh, navMaterial); }

namespace {

// The default ground probe: true when anything on the module layer lies between the two points.
bool HitsModules(Vec3 from, Vec3 to) {
  return static_cast<bool>(Physics::Linecast(from, to, LayerMaster::moduleMask));
}

}  // namespace

// Appends to the shared lists and leaves what they hold untouched. A placement without a module
// adds nothing, and with no navMaterial set no mesh part counts as walkable.
void NavigationManager::GatherModule(const SavedWave& savedWave, size_t index,
                                     std::vector<Vec3>& positions,
                                     std::vector<int>& indices) const {
  const SavedWave::SavedModule& placed = savedWave.dominos[index];
  const Module* module = placed.orientedModule->module.Get();
  if (module == nullptr) return;
  const Mat4 matrix = savedWave.PlacementMatrix(placed);
  const bool flipped = placed.orientedModule->settings.GetFlipped();
  for (const Ref<MeshFilter>& filter : module->meshFilters) {
    if (!filter || !filter->mesh) continue;
    const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
    if (!renderer || !navMaterial || renderer->GetMaterial() != navMaterial) continue;
    // Corner numbers are local to each part, so they are shifted: after 10 gathered vertices,
    // corner 2 becomes 12.
    const int first = static_cast<int>(positions.size());
    for (const Vec3& v : filter->mesh->Vertices()) positions.push_back(MultiplyPoint(matrix, v));
    const std::vector<int>& corners = filter->mesh->Triangles();
    const size_t start = indices.size();
    for (const int corner : corners) indices.push_back(corner + first);
    // A mirrored module would wind its triangles downward.
    if (flipped) {
      // Starts at this part's first index so earlier triangles are not turned again. Swapping two
      // corners reverses the winding: 0, 1, 2 becomes 1, 0, 2.
      for (size_t k = start; k + 2 < indices.size(); k += 3) std::swap(indices[k], indices[k + 1]);
    }
  }
}

void NavigationManager::Gather(const SavedWave& savedWave, std::vector<Vec3>& positions,
                               std::vector<int>& indices) const {
  for (size_t i = 0; i < savedWave.dominos.size(); ++i) {
    GatherModule(savedWave, i, positions, indices);
  }
}

void NavigationManager::Nudge(std::vector<Vec3>& positions, const Site& site) {
  const Vec2 half(site.size.x / 2, site.size.z / 2);
  for (Vec3& p : positions) {
    Vec3 q = site.posOffset ? p + site.posOffset(p) : p;
    q.y = std::max(kLowestVertex, q.y);
    const Vec2 g = Vec2(p.x, p.z) + half;
    // Tested on the point before its offset. On a grid 5 wide, x 0.52 becomes 3.02, and if z is on
    // the grid the squared gap of 0.0004 is under the limit, so x and z are kept. The offset and
    // raised height still apply.
    if (SqrLength(g - ExtraMath::Round(g)) < kOnGridSqr) {
      q.x = p.x;
      q.z = p.z;
    }
    p = q;
  }
}

NavigationManager::Site NavigationManager::SiteOf(Island& island) {
  Site site{.size = island.size};
  // Without a level node the minimum stays 0, and no beach length falls below that.
  if (island.levelNode) site.minimumBeach = island.levelNode->minimumBeach;
  if (const Ref<VavuvOpace> space = island.vavuvOpace) {
    // The Ref is captured by value because the function outlives this call; it is tested at each
    // use, and an empty one gives no offset.
    site.posOffset = [space](Vec3 p) { return space ? space->GetPosOffset(p) : Vec3(0); };
  }
  return site;
}

Routine<GenInfo> NavigationManager::OnIslandProcess(Ref<Island> island,
                                                    const SavedWave& savedWave) {
  Routine<GenInfo> building = Build(savedWave, SiteOf(*island));
  while (building.Step()) co_yield building.Current();
}

Routine<GenInfo> NavigationManager::Build(const SavedWave& savedWave, Site site) {
  std::vector<Vec3> positions;
  std::vector<int> indices;
  positions.reserve(1024);
  indices.reserve(2048);
  // Added before Setup, so that a report raised while it runs is not missed.
  navigationMesh->onUnreacables.Add(this, &NavigationManager::OnUnreachables);

  for (size_t i = 0; i < savedWave.dominos.size(); ++i) {
    co_yield {"Merging Meshes"};
    GatherModule(savedWave, i, positions, indices);
    co_yield {"NavMesh"};
  }
  Nudge(positions, site);

  GroundProbe probe = site.groundProbe ? site.groundProbe : GroundProbe(HitsModules);
  // The lists are moved into the mesh and must not be used here afterwards.
  auto build = navigationMesh->Setup(std::move(positions), std::move(indices), probe);
  while (build.Step()) {
    const GenInfo info = build.Current();
    co_yield info;
    // The broken state is passed on first, so the caller learns of it before the routine stops.
    if (info.IsBroken()) co_return;
  }

  potentialBeachLength = 0;
  for (const Edge* edge : navigationMesh->edges) {
    if (edge->Beach()) potentialBeachLength += edge->length;
  }
  // Edges of 1.2 and 1.5 total 2.7, so a minimum of 3 marks the island broken.
  if (potentialBeachLength < site.minimumBeach) {
    co_yield {"Not enough potential beach!", GenInfo::Mode::broken};
  }
  co_yield {"NavMesh", GenInfo::Mode::forceInterrupt};
}

// Replaces the previous report. Shared corners are listed once, in the order first met: two
// triangles with a common edge give 4 vertices, not 6.
void NavigationManager::OnUnreachables(const std::vector<Tri*>& tris) {
  unreachedTris.assign(tris.begin(), tris.end());
  undreachedVerts.clear();
  undreachedVerts.reserve(tris.size() * 3);
  for (const Tri* tri : tris) {
    for (const Vert* corner : tri->verts) {
      if (std::ranges::find(undreachedVerts, corner) == undreachedVerts.end()) {
        undreachedVerts.push_back(corner);
      }
    }
  }
}

// Both lists hold plain pointers to mesh elements, so they are emptied together with the mesh
// reference.
void NavigationManager::OnDestroy() {
  navigationMesh = {};
  undreachedVerts.clear();
  unreachedTris.clear();
}

}  // namespace skerwind
