#include "game/squads/core/squad_mover.h"

#include "game/foundation/audio/sound_wrapper.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_template.h"

namespace skerwind::SquadMover {

void MoveTo(Ref<EnglishSquad> squad, Ref<NavSpot> newNavSpot) {
  if (!squad || !newNavSpot || !squad->navSpotOccupant || !squad->navSpotOccupant->CanMove()) {
    return;
  }
  MoveToDirect(squad, newNavSpot, true);
  if (squad->squadTemplate) SoundWrapper::PostEvent(squad->squadTemplate->moveSound);
  SoundWrapper::PostEvent("UI/InGame/UnitMove");
  if (const Ref<SquadSelector> selector = SquadSelector::Instance()) {
    selector->SelectSquad(Ref<EnglishSquad>(), false);
  }
}

void MoveToDirect(Ref<EnglishSquad> squad, Ref<NavSpot> newNavSpot, bool showPath) {
  const Ref<NavSpotController> mover = squad ? squad->navSpotOccupant : nullptr;
  if (!mover || !newNavSpot) return;
  const Ref<NavSpot> oldSpot = mover->GetNavSpot();
  if (const Ref<NavSpotController> holder = newNavSpot->occupant.As<NavSpotController>()) {
    if (holder != mover) {
      // The other squad steps aside onto the spot that this one leaves.
      holder->ClearFromNavspot();
      mover->SetNavSpot(newNavSpot, showPath);
      if (oldSpot) holder->SetNavSpot(oldSpot, showPath);
      return;
    }
  }
  mover->SetNavSpot(newNavSpot, showPath);
}

void SwapWith(Ref<EnglishSquad> squad, Ref<NavSpotController> other) {
  if (other && other->GetNavSpot()) MoveToDirect(squad, other->GetNavSpot(), true);
}

}  // namespace skerwind::SquadMover
