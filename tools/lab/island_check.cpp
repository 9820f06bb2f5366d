#include "lab/island_check.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/gfx/mesh_renderer.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/beaches/beaches.h"
#include "game/islandgen/modules/module.h"
#include "game/islandgen/modules/oriented_module.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/space/island_mesh_colliders.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"

namespace lab {

using namespace engine;
using namespace skerwind;

namespace {

/// Points this close are one, as the walkable mesh welds them.
constexpr float kWeld = 0.01f;

using Key = std::tuple<int, int, int>;

Key KeyOf(Vec3 p) {
  return {static_cast<int>(std::floor(p.x / kWeld)), static_cast<int>(std::floor(p.y / kWeld)),
          static_cast<int>(std::floor(p.z / kWeld))};
}

/// Points welded within `kWeld`, each known by the number of the first of its kind.
class Welder {
 public:
  int Weld(Vec3 p) {
    const auto [x, y, z] = KeyOf(p);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          const auto found = cells.find({x + dx, y + dy, z + dz});
          if (found == cells.end()) continue;
          for (const int index : found->second) {
            if (SqrLength(points[index] - p) <= kWeld * kWeld) return index;
          }
        }
      }
    }
    points.push_back(p);
    cells[{x, y, z}].push_back(static_cast<int>(points.size()) - 1);
    return static_cast<int>(points.size()) - 1;
  }

  std::vector<Vec3> points;

 private:
  std::map<Key, std::vector<int>> cells;
};

/// Whether `value` lies on a whole number, and which.
bool OnWhole(float value, long& whole) {
  whole = std::lround(value);
  return std::abs(value - static_cast<float>(whole)) < kWeld;
}

/// Counts the edges of the parts drawn with `material` that lie on a face between two cells and
/// belong to one triangle only: where two modules meet, each edge of one must be an edge of the
/// other, or the mesh is cracked there. Faces on the grid's border, and the bottom of the lowest
/// layer, where the ground ends above the seabed, are left out. `vertical` looks at the faces
/// between layers too; the walkable mesh, lifted above the ground, never crosses them.
int CountCracks(const SavedWave& layout, const Material* material, Vec3 size, bool vertical) {
  if (material == nullptr) return 0;
  std::map<std::pair<int, int>, int> uses;
  Welder welder;
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    const Module* module = placed.orientedModule->module.Get();
    if (module == nullptr) continue;
    const Mat4 matrix = layout.PlacementMatrix(placed);
    for (const Ref<MeshFilter>& filter : module->meshFilters) {
      if (!filter || !filter->mesh) continue;
      const Ref<MeshRenderer> renderer = filter->GetComponent<MeshRenderer>();
      if (!renderer || renderer->GetMaterial().Get() != material) continue;
      std::vector<int> keys;
      for (const Vec3& v : filter->mesh->Vertices()) {
        keys.push_back(welder.Weld(MultiplyPoint(matrix, v)));
      }
      const std::vector<int>& corners = filter->mesh->Triangles();
      for (size_t k = 0; k + 2 < corners.size(); k += 3) {
        for (int e = 0; e < 3; ++e) {
          int a = keys[corners[k + e]], b = keys[corners[k + (e + 1) % 3]];
          if (a == b) continue;
          if (b < a) std::swap(a, b);
          ++uses[{a, b}];
        }
      }
    }
  }
  const Vec2 half(size.x / 2, size.z / 2);
  const long width = std::lround(size.x), height = std::lround(size.y), depth = std::lround(size.z);
  int cracks = 0;
  for (const auto& [edge, count] : uses) {
    if (count != 1) continue;
    const Vec3 a = welder.points[edge.first], b = welder.points[edge.second];
    long wa = 0, wb = 0;
    bool seam = false;
    if (OnWhole(a.x + half.x, wa) && OnWhole(b.x + half.x, wb) && wa == wb) {
      seam = seam || (wa > 0 && wa < width);
    }
    if (OnWhole(a.z + half.y, wa) && OnWhole(b.z + half.y, wb) && wa == wb) {
      seam = seam || (wa > 0 && wa < depth);
    }
    if (vertical && OnWhole(a.y + 0.5f, wa) && OnWhole(b.y + 0.5f, wb) && wa == wb) {
      seam = seam || (wa > 0 && wa < height);
    }
    if (seam) ++cracks;
  }
  return cracks;
}

}  // namespace

IslandCheck IslandCheck::Of(const Island& island, const SavedWave& layout) {
  IslandCheck check;
  // Every triangle that a walk from some landing position reaches.
  std::set<const Tri*> reached;
  std::vector<const Tri*> front;
  if (island.beaches) {
    for (const Beaches::Beach::Pos& landing :
         island.beaches->GetBeachPositions(Beaches::kSpacing)) {
      const Tri* tri = landing.navPos.GetTri();
      if (tri == nullptr) continue;
      ++check.landings;
      if (reached.insert(tri).second) front.push_back(tri);
    }
  }
  while (!front.empty()) {
    const Tri* tri = front.back();
    front.pop_back();
    for (const Tri* next : tri->tris) {
      if (next != nullptr && reached.insert(next).second) front.push_back(next);
    }
  }
  const auto walkable = [&](const Vert* vert) {
    if (vert == nullptr) return false;
    for (const Tri* tri : vert->tris) {
      if (reached.contains(tri)) return true;
    }
    return false;
  };
  if (island.navSpotter) {
    for (const NavSpot* spot : island.navSpotter->navSpots) {
      if (!walkable(spot->vert)) ++check.unwalkable;
    }
  }
  if (island.village) {
    for (const Ref<House>& house : island.village->houses) {
      if (!house || !reached.contains(house->navPos.GetTri())) ++check.unwalkable;
    }
  }

  const Vec3 size = island.size;
  if (island.navManager) {
    check.navCracks = CountCracks(layout, island.navManager->navMaterial.Get(), size, false);
  }
  if (const Ref<IslandMeshColliders> colliders =
          island.GetComponentInChildren<IslandMeshColliders>(Inactive::Include)) {
    check.colliderCracks = CountCracks(layout, colliders->colliderMaterial.Get(), size, true);
  }
  return check;
}

}  // namespace lab
