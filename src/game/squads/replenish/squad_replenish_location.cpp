#include "game/squads/replenish/squad_replenish_location.h"

#include "engine/animation/animator.h"
#include "game/gameflow/village/house.h"

namespace skerwind {

DECLARE(SquadReplenishLocation) {
  FIELDS(house, entrance, flag);
  OPERATIONS(TriggerGold);
}

void SquadReplenishLocation::TriggerGold() {
  if (house && house->uiAnimator) house->uiAnimator->SetTrigger("Gold");
}

}  // namespace skerwind
