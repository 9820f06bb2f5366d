/*
 * Brings up the parts of a level that squads need, without the level's own manager. One function
 * makes the unit loop and ties its two sides to an island; the other makes the selection state and
 * then the spawner and selector. Both instantiate templates under the given root and call the
 * start-up steps by hand.
 */
#include "support/squad_services.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/squads/core/faction.h"

namespace skerwind {

Ref<AgentUpdater> StartUnitLoop(Ref<Transform> root, Ref<Island> island) {
  const Ref<SceneObject> loop = Instantiate(Assets::Template<SceneObject>("UnitLoop"), root);
  const auto sides = loop->GetComponentsInChildren<Faction>();
  // The order within the template decides which side is which, and `at` throws if it has fewer
  // than two.
  island->english = sides.at(0);
  island->vikings = sides.at(1);
  for (const Ref<Faction>& side : sides) {
    side->SetIsland(island);
    const Ref<Faction> enemy = side->enemy;
    // Both callbacks are set before the presence is entered and played, so they are there if those
    // steps ask.
    side->presenceObj->islandPlaying = [] { return true; };
    side->presenceObj->enemyHasAgents = [enemy] { return enemy && !enemy->agents.empty(); };
    side->presenceObj->OnIslandFirstEnter(*island->navMesh());
    side->presenceObj->OnIslandPlay();
  }
  return loop->GetComponent<AgentUpdater>();
}

SquadServices StartSquadServices(Ref<Transform> root, Ref<Island> island, Ref<State>& selected) {
  const Ref<SceneObject> state = SceneObject::Create("squadSelected", root);
  selected = state->AddComponent<State>();
  selected->OnGameAwake();
  state->SetActive(false);
  const Ref<SceneObject> services =
      Instantiate(Assets::Template<SceneObject>("SquadServices"), root);
  SquadServices made{services->GetComponent<SquadSpawner>(),
                     services->GetComponent<SquadSelector>()};
  // Both services are awake before either is set up for the island.
  made.spawner->OnAwake({});
  made.selector->OnAwake({});
  made.spawner->OnSetup(island);
  made.selector->OnSetup(island);
  return made;
}

}  // namespace skerwind
