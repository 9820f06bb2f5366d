#pragma once

#include "game/squads/core/squad_selector_source.h"
#include "game/units/agent_component.h"

namespace skerwind {

/// Lets the pointer pick a player's squad by any of its soldiers, and light it up.
class Selectable : public AgentComponent, public ISquadSelector {
 public:
  REFLECT(Selectable, AgentComponent);

  EnglishSquad* GetSelectableSquad() override;
  bool WantsHoverEffect() const override { return true; }
};

}  // namespace skerwind
