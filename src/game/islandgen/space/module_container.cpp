/*
 * Steps the saved layout's reconstruction, handing it this object's transform and passing its
 * progress on to the caller.
 */
#include "game/islandgen/space/module_container.h"

#include "game/islandgen/solver/saved_wave.h"

namespace skerwind {

DECLARE(ModuleContainer) {}

Routine<GenInfo> ModuleContainer::OnIslandProcess(Ref<Island>, const SavedWave& savedWave) {
  Routine<GenInfo> placing = savedWave.Reconstruct(transform);
  while (placing.Step()) co_yield placing.Current();
}

}  // namespace skerwind
