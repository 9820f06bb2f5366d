#include "game/squads/player/squad_template.h"

#include "game/units/agent.h"

namespace skerwind {

DECLARE(SquadTemplate) {
  FIELDS(title, standardPrefab, agentPrefab, level, nextSquadTemplates, moveSound, swapSound);
}

}  // namespace skerwind
