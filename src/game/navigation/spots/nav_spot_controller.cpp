/*
 * Hands a squad from one nav spot to the next and keeps both ends of the claim in step: the spot's
 * occupant and navSpot here. SquadSetup finds the squad's parts and claims a first spot; later
 * moves go through SetNavSpot, which passes the spot to the pather and then to the formation. The
 * pather's target event comes back into OnPathTargetChanged, so a squad sent anywhere but its spot
 * gives the spot up, as it does on death or destruction.
 */
#include "game/navigation/spots/nav_spot_controller.h"

#include "game/gameflow/island/island.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_formation_squad.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"

namespace skerwind {

DECLARE(NavSpotController) {}

bool NavSpotController::CanMove() const {
  return !squadUpgradeManager || !squadUpgradeManager->IsBlockingMove();
}

void NavSpotController::SquadSetup(Ref<Squad> squad) {
  enSquad = squad.As<EnglishSquad>();
  squadFormation = squad->GetComponentInChildren<NavSpotFormationSquad>(Inactive::Include);
  squadPather = squad->GetComponentInChildren<EnglishPatherSquad>(Inactive::Include);
  squadUpgradeManager = enSquad ? enSquad->upgradeManager : Ref<SquadUpgradeManager>();
  if (squadPather)
    squadPather->onPathTargetChanged.Add(
        this, [this](Ref<IPathTarget> target) { OnPathTargetChanged(target); });
  // The squad claims the free spot nearest to where it was placed.
  const Ref<Island> island = squad->GetComponentInParent<Island>(Inactive::Include);
  Ref<NavSpot> nearest;
  if (island && island->navSpotter)
    nearest = island->navSpotter->GetNavSpot(squad->navPos.Pos(), false);
  SetNavSpot(nearest, false);
  squad->onAllDead.Add(this, [this] { Squad_onAllDead(); });
}

bool NavSpotController::SetNavSpot(Ref<NavSpot> newNavSpot, bool showPath) {
  if (newNavSpot == navSpot) return false;
  // Released only while it still names this squad, since another squad may have claimed the spot
  // by overwriting occupant.
  if (navSpot && navSpot->occupant == this) navSpot->occupant = {};
  if (newNavSpot) newNavSpot->occupant = Ref<Component>(this);
  // Set before the pather gets its target: OnPathTargetChanged compares with navSpot and would
  // drop the new claim if the old spot were still stored.
  navSpot = newNavSpot;
  if (squadPather) squadPather->SetPatherTarget(navSpot, showPath);
  if (squadFormation) {
    squadFormation->navSpot = navSpot;
    // Enabled first, because UpdateFormation lays out nothing while the formation is disabled.
    squadFormation->SetEnabled(true);
    squadFormation->UpdateFormation();
  }
  return true;
}

void NavSpotController::ClearFromNavspot() {
  if (!navSpot) return;
  if (navSpot->occupant == this) navSpot->occupant = {};
  navSpot = {};
}

void NavSpotController::OnPathTargetChanged(Ref<IPathTarget> target) {
  if (!(target == navSpot)) ClearFromNavspot();
}

void NavSpotController::Squad_onAllDead() { ClearFromNavspot(); }

void NavSpotController::OnDestroy() { ClearFromNavspot(); }

}  // namespace skerwind
