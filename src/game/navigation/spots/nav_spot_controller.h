#pragma once

#include "engine/core/component.h"
#include "game/squads/core/squad.h"

namespace skerwind {

class EnglishPatherSquad;
class EnglishSquad;
class IPathTarget;
class NavSpot;
class NavSpotFormationSquad;
class SquadUpgradeManager;

/// The one authority for which nav spot a player's squad holds. It keeps the spot's occupant in
/// step, sends the squad's pather there and lays its formation out there again. Everything that
/// moves a squad does it through here.
class NavSpotController : public Component, public ISquadSetup {
 public:
  REFLECT(NavSpotController, Component);

  Ref<EnglishSquad> EnSquad() const { return enSquad; }
  Ref<NavSpot> GetNavSpot() const { return navSpot; }
  /// False while one of its abilities forbids moving.
  bool CanMove() const;

  void SquadSetup(Ref<Squad> squad) override;
  /// False when the squad already holds it.
  bool SetNavSpot(Ref<NavSpot> newNavSpot, bool showPath);
  void ClearFromNavspot();
  void OnPathTargetChanged(Ref<IPathTarget> target);
  void Squad_onAllDead();
  void OnDestroy() override;

  Ref<EnglishSquad> enSquad;
  Ref<NavSpotFormationSquad> squadFormation;
  Ref<EnglishPatherSquad> squadPather;
  Ref<SquadUpgradeManager> squadUpgradeManager;
  Ref<NavSpot> navSpot;
};

}  // namespace skerwind
