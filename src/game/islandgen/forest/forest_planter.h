#pragma once

#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/forest/forest_def.h"
#include "game/prelude.h"

namespace skerwind {

/// Clothes an island in vegetation the first time it is entered: grass over the walkable mesh and
/// trees over the ground that the mesh build left unreachable, from the level's definitions under
/// "Grass" and "Forest" that grow in the campaign's month. Every stamped copy is then baked by the
/// first `SpriteMerger` below the planter, and the copies go.
class ForestPlanter : public IslandComponent, public IIslandFirstEnter {
 public:
  REFLECT(ForestPlanter, IslandComponent);

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;

  /// Plants the level's definitions without an island around them: what the first entry does,
  /// given the mesh, its unreachable vertices and the definitions to use.
  Routine<GenInfo> Plant(Ref<NavigationMesh> mesh, std::vector<const Vert*> unreached,
                         std::vector<Ref<ForestDef>> grass, std::vector<Ref<ForestDef>> forest,
                         Year year);

  /// The voxel space and the village, as the island provides them.
  ForestGround ground;

 private:
  static void KeepAllowed(std::vector<Ref<ForestDef>>& definitions, Year year);
};

}  // namespace skerwind
