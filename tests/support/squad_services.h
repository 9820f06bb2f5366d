#pragma once

#include "game/gameflow/island/island.h"
#include "game/gameflow/states/state.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/units/agent_updater.h"

namespace skerwind {

/// The level's squad services, as a level's manager wakes them for one island.
struct SquadServices {
  Ref<SquadSpawner> spawner;
  Ref<SquadSelector> selector;
};

/// Makes the unit loop under `root` and gives its two sides to `island`, each side's presence
/// entered and playing, as a level's first entry does. Returns the loop's updater, not started.
Ref<AgentUpdater> StartUnitLoop(Ref<Transform> root, Ref<Island> island);

/// Makes the "squadSelected" state under `root` (switched off) and hands it to `selected` before
/// the squad services are made beside it, woken and set up for `island`.
SquadServices StartSquadServices(Ref<Transform> root, Ref<Island> island, Ref<State>& selected);

}  // namespace skerwind
