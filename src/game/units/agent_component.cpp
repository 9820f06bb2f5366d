#include "game/units/agent_component.h"

#include "game/units/agent.h"

namespace skerwind {

DECLARE(AgentComponent) {}

Ref<Agent> AgentComponent::agent() {
  if (!_agent) _agent = sceneObject->GetComponentInParent<Agent>(Inactive::Include);
  return _agent;
}

Ref<Squad> AgentComponent::squad() { return agent()->squad; }

void AgentComponent::Setup(Ref<Agent> owner) {
  _agent = owner;
  Setup();
}

}  // namespace skerwind
