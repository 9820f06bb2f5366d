#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"

namespace engine {
class Material;
}

namespace skerwind {

class NavigationMesh;
class SavedWave;
struct Tri;
struct Vert;

/// The island processor that gathers the walkable parts of every placed module into the island's
/// navigation mesh, and rejects an island with too little beach to land on.
class NavigationManager : public IslandComponent, public IIslandProcessor {
 public:
  REFLECT(NavigationManager, IslandComponent);

  /// What the build needs of the island it runs on; the island gives it all.
  struct Site {
    Vec3 size{0};            ///< The island's grid, in cells.
    float minimumBeach = 0;  ///< The least beach edge length its level demands.
    /// Moves a point off nearby voxel walls; none leaves points where they are.
    std::function<Vec3(Vec3)> posOffset;
    /// Tells cliffs from walls; by default a ray against the module colliders.
    std::function<bool(Vec3, Vec3)> groundProbe;
  };

  /// Vertices lower than this after the wall offset are raised to it.
  static constexpr float kLowestVertex = 0.027f;
  /// A vertex this close, squared, to the grid keeps its x and z: the spots stand there.
  static constexpr float kOnGridSqr = 0.001f;

  /// Builds the island's mesh, with the island's size, its level's least beach and its voxel
  /// space's wall offset.
  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  /// What the island gives the build.
  static Site SiteOf(Island& island);
  /// Builds the mesh from the solved layout, yielding after every module and build step.
  Routine<GenInfo> Build(const SavedWave& savedWave, Site site);
  /// The island's vertex list before the build, for a layout; exposed for tests.
  void Gather(const SavedWave& savedWave, std::vector<Vec3>& positions,
              std::vector<int>& indices) const;
  static void Nudge(std::vector<Vec3>& positions, const Site& site);

  void OnDestroy() override;

  Ref<NavigationMesh> navigationMesh;
  Ref<engine::Material> navMaterial;  ///< A module's mesh part is walkable when drawn with this.
  std::vector<const Vert*> undreachedVerts;
  std::vector<const Tri*> unreachedTris;
  float potentialBeachLength = 0;

 private:
  void GatherModule(const SavedWave& savedWave, size_t index, std::vector<Vec3>& positions,
                    std::vector<int>& indices) const;
  void OnUnreachables(const std::vector<Tri*>& tris);
};

}  // namespace skerwind
