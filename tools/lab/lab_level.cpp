#include "lab/lab_level.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/units/agent_updater.h"

namespace lab {

using namespace engine;
using namespace skerwind;

void PlaySide(const Ref<Faction>& side, NavigationMesh& mesh) {
  const Ref<Faction> enemy = side->enemy;
  side->presenceObj->islandPlaying = [] { return true; };
  side->presenceObj->enemyHasAgents = [enemy] { return enemy && !enemy->agents.empty(); };
  side->presenceObj->OnIslandFirstEnter(mesh);
  side->presenceObj->OnIslandPlay();
}

LabLevelRoot StartLevelRoot(const Ref<Island>& island) {
  const Ref<NavigationMesh> mesh = island->navMesh();
  NavigationMesh::SetInstance(mesh);
  LabLevelRoot level;
  level.root = SceneObject::Create("Level");
  const Ref<SceneObject> loop =
      Instantiate(Assets::Template<SceneObject>("UnitLoop"), level.root->transform);
  level.updater = loop->GetComponent<AgentUpdater>();
  const auto sides = loop->GetComponentsInChildren<Faction>();
  island->english = sides.at(0);
  island->vikings = sides.at(1);
  PlaySide(island->english, *mesh);
  PlaySide(island->vikings, *mesh);
  return level;
}

}  // namespace lab
