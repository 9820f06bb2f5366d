#pragma once

#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

/// Puts the houses and props of every placed module back into the scene as its own children; the
/// merged meshes, colliders and navigation are built from the layout by the processors after it.
class ModuleContainer : public IslandComponent, public IIslandProcessor {
 public:
  REFLECT(ModuleContainer, IslandComponent);

  /// Hands on the records of the reconstruction unchanged.
  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
};

}  // namespace skerwind
