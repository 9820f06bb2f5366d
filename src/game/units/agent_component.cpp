/*
 * Keeps a behaviour's agent and player squad once found, so that later reads skip the search.
 */
#include "game/units/agent_component.h"

#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(AgentComponent) {}

Ref<Agent> AgentComponent::FindAgent() {
  _agent = sceneObject->GetComponentInParent<Agent>(Inactive::Include);
  return _agent;
}

Ref<Squad> AgentComponent::squad() { return agent()->squad; }

Ref<EnglishSquad> AgentComponent::enSquad() {
  if (_enSquad) return _enSquad;
  const Ref<Agent> owner = agent();
  _enSquad = owner && owner->squad ? owner->squad.As<EnglishSquad>() : Ref<EnglishSquad>();
  return _enSquad;
}

void AgentComponent::Setup(Ref<Agent> owner) {
  // Stored first, so the behaviour's own `Setup()` can read its agent without a search up the
  // hierarchy.
  _agent = owner;
  Setup();
}

}  // namespace skerwind
