#pragma once

#include <array>

#include "game/heroes/abilities/house_targetable_ability.h"

namespace skerwind {

/// The hero sounds a war horn at a house, and men of the village come out of it to fill the
/// squad's ranks. A charge is spent even when only one man is missing.
class CallTroopsAbility : public HouseTargetableAbility {
 public:
  REFLECT(CallTroopsAbility, HouseTargetableAbility);

  void SelectLocation(Ref<SquadReplenishLocation> chosen) override;

  std::vector<int> agentsAtUpgradeLevel{2, 3, 3};
  std::vector<int> chargesAtUpgradeLevel{2, 2, 3};
  std::string hornSound = "Sfx/Ability/Warhorn/Toot";
  int maxAgentsCalled = 0;  ///< Taken at spawn from the level.

 protected:
  void DoSquadSpawnAction_Implementation() override;
};

}  // namespace skerwind
