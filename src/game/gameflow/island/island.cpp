#include "game/gameflow/island/island.h"

#include "engine/core/reflect.h"

namespace skerwind {

DECLARE(IslandComponent) {}

DECLARE(Island) { FIELDS(state, generated, hasBeenEnteredBefore, size); }

Ref<Island> IslandComponent::island() {
  if (_island) return _island;
  _island = GetComponentInParent<Island>();
  return _island;
}

Routine<GenInfo> Island::SetupRoutine(Ref<LevelNode>, std::shared_ptr<MultiWave>) { co_return; }

}  // namespace skerwind
