#pragma once

#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

/// Draws each build of an island into its level's picture on the campaign map, after the grass
/// and the cliffs are merged.
class IslandSpriter : public IslandComponent, public IIslandProcessor {
 public:
  REFLECT(IslandSpriter, IslandComponent);

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
};

}  // namespace skerwind
