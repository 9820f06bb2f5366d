#pragma once

#include "game/units/agent_component.h"

namespace skerwind {

/// The squad's standard, carried by its hero: the agent that leads the squad and whose death
/// ends it.
class Standard : public AgentComponent {
 public:
  REFLECT(Standard, AgentComponent);
};

}  // namespace skerwind
