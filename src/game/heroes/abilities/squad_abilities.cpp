/*
 * Lists the reflected fields of two squad abilities and holds no behaviour.
 */
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/replenish_ability.h"

namespace skerwind {

DECLARE(EvacuateAbility) { FIELDS(state); }
DECLARE(ReplenishAbility) { FIELDS(replenishTime); }

}  // namespace skerwind
