#pragma once

#include <string>
#include <vector>

#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/units/explosion.h"

namespace skerwind {

class BallisticTargeter;
class BombProjectile;
class ThrowComponent;

/// The hero lobs a bomb at a spot in reach; it lands a little off the spot and blows up there.
class BombAbility : public NavSpotTargetableAbility {
 public:
  REFLECT(BombAbility, NavSpotTargetableAbility);

  struct Settings {
    REFLECT_FIELDS(Settings, explosion, charges, throwAudio);

    Ref<ExplosionDef> explosion;
    int charges = 1;
    std::string throwAudio;
  };

  void OnDestroy() override;

  float targetError = 0.2f;  ///< Radius of the random miss round the spot.
  Ref<BombProjectile> projectilePrefab;
  std::vector<Settings> settingsAtLevel = std::vector<Settings>(3);
  Settings settings;
  Ref<BallisticTargeter> ballisticTargeter;
  Ref<ThrowComponent> thrower;

 protected:
  void DoSquadSpawnAction_Implementation() override;
  void DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) override;

 private:
  void OnThrowComplete();
};

}  // namespace skerwind
