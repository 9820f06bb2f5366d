#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "game/gameflow/island/island_hooks.h"

namespace skerwind {

class Agent;
class Squad;

namespace triflow {
class FlowField;
class TriFlowBehaviour;
}  // namespace triflow

/// One side of the fight on an island. It lists its squads and agents and gives the way to its
/// presence field; a wipe destroys everything it still holds.
class Faction : public IslandComponent, public IIslandWipe {
 public:
  REFLECT(Faction, IslandComponent);

  /// Stored by number: 0 is the player.
  enum class Side { English, Viking };

  /// The field of this side's presence; throws while there is none.
  const triflow::FlowField& Presence() const;

  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;
  void OnDestroy() override;

  Side side = Side::English;
  Ref<Faction> enemy;
  Color color{1, 1, 1, 1};
  Ref<triflow::TriFlowBehaviour> presenceObj;
  std::string bloodStainSound = "Sfx/English/Blood";

  std::vector<Ref<Squad>> allSquads;
  std::vector<Ref<Squad>> livingSquads;
  std::vector<Ref<Agent>> agents;
};

}  // namespace skerwind
