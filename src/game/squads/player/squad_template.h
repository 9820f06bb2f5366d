#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;

/// A kind of player's squad: who carries its standard, its rank and the sounds of its orders.
/// Soldiers come from the hero's own look, not from `agentPrefab`.
class SquadTemplate : public Component {
 public:
  REFLECT(SquadTemplate, Component);

  std::string title;
  Ref<Agent> standardPrefab;  ///< The hero, who carries the standard.
  Ref<Agent> agentPrefab;
  int level = 0;
  std::vector<Ref<SquadTemplate>> nextSquadTemplates;
  std::string moveSound = "Sfx/English/Archer/Move";  ///< When it is sent to a spot.
  std::string swapSound = "Sfx/English/Archer/Swap";  ///< When it trades spots with another.
};

}  // namespace skerwind
