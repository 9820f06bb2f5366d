#include "game/squads/core/faction.h"

#include "engine/content/content.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Blood"}};
}  // namespace

namespace skerwind {

DECLARE(Faction) {
  FIELDS(side, enemy, color, presenceObj, bloodStainSound);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"bloodStainSound"});
}

const triflow::FlowField& Faction::Presence() const {
  const triflow::TriFlowBehaviour* presence = presenceObj.Get();
  if (!presence || !presence->flowField)
    throw std::runtime_error(fmt::format("the side {} has no presence field", Name()));
  return *presence->flowField;
}

Routine<GenInfo> Faction::OnIslandWipe(Ref<Island>) {
  // Destruction waits for the end of the frame, so the lists are empty before any of these
  // objects' own clean-up runs.
  for (size_t i = agents.size(); i-- > 0;) {
    if (agents[i]) Destroy(agents[i]->sceneObject);
  }
  for (size_t i = allSquads.size(); i-- > 0;) {
    if (allSquads[i]) Destroy(allSquads[i]->sceneObject);
  }
  agents.clear();
  allSquads.clear();
  livingSquads.clear();
  co_yield GenInfo("Wiping island");
}

void Faction::OnDestroy() {
  allSquads.clear();
  livingSquads.clear();
  agents.clear();
  presenceObj = {};
  enemy = {};
}

}  // namespace skerwind
