#pragma once

#include <vector>

#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/units/melee/ground_pound_component.h"

namespace skerwind {

/// The hero leaps most of the way to a spot and brings the hammer down where he lands.
class GroundPoundAbility : public NavSpotTargetableAbility {
 public:
  REFLECT(GroundPoundAbility, NavSpotTargetableAbility);

  void OnDestroy() override;

  std::vector<GroundPoundComponent::Settings> levelSettings =
      std::vector<GroundPoundComponent::Settings>(2);
  GroundPoundComponent::Settings settings;
  float distanceLerp = 0.65f;  ///< How far towards the spot he lands.
  Ref<GroundPoundComponent> gpComp;

 protected:
  void DoSquadSpawnAction_Implementation() override;
  void DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) override;
};

}  // namespace skerwind
