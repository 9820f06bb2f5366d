/*
 * Carries out orders by giving squads new nav spots through their NavSpotController. MoveTo is the
 * guarded entry with sound and deselection, and it leaves the move itself to MoveToDirect. There,
 * a squad already on the target is first sent to the spot RoomFor picks, and then the mover takes
 * its place. SwapWith exchanges two spots without any search.
 */
#include "game/squads/core/squad_mover.h"

#include <limits>

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_template.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitMove"}};
}  // namespace

namespace skerwind::SquadMover {

namespace {

/// Squads this close by path simply trade spots.
constexpr float kSwapDistance = 1.5f;

void ClearSelection() {
  if (const Ref<SquadSelector> selector = SquadSelector::Instance()) {
    selector->SelectSquad(Ref<EnglishSquad>(), false);
  }
}

/// 1 where the enemy stands, falling to 0 four units from the nearest of them.
float EnemyNearness(const EnglishSquad& squad, const NavSpot& spot) {
  const Ref<Faction> enemy = squad.faction ? squad.faction->enemy : Ref<Faction>();
  if (!enemy || !enemy->presenceObj || !enemy->presenceObj->flowField || !spot.vert) return 0;
  const float distance = enemy->presenceObj->flowField->SampleDistance(spot.vert);
  return std::clamp(1 - distance / 4, 0.0f, 1.0f);
}

/// Where a squad that holds `wanted` goes when the mover from `current` takes it: the free spot
/// (or the mover's own) nearest to both by path and furthest from the enemy, else `current`.
Ref<NavSpot> RoomFor(const EnglishSquad& squad, const NavSpotController& own,
                     const Ref<NavSpot>& wanted, const Ref<NavSpot>& current) {
  // A mover that stands on no spot yet has none to offer, so the empty reference is returned as it
  // is.
  if (!current || wanted->GetDistanceFrom(current->navPos) <= kSwapDistance) return current;
  const Ref<Island> island = squad.GetComponentInParent<Island>(Inactive::Include);
  if (!island || !island->navSpotter) return current;
  NavSpot* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  // The wanted spot drops out by itself, being occupied by the squad that must leave. The mover's
  // own spot stays in the running because it is about to be vacated.
  for (NavSpot* candidate : island->navSpotter->navSpots) {
    if (!candidate ||
        (candidate->occupant && candidate->occupant.Get() != static_cast<const Component*>(&own)))
      continue;
    // Distance from the wanted spot weighs most. A candidate 3 from it, 5 from the mover's spot
    // and 2 from the enemy costs 3 + 1 + 0.5 = 4.5. The enemy adds at most 1, so it cannot
    // outweigh more than one unit of path.
    const float cost = wanted->GetDistanceFrom(candidate->navPos) +
                       0.2f * current->GetDistanceFrom(candidate->navPos) +
                       EnemyNearness(squad, *candidate);
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best ? Ref<NavSpot>(best) : current;
}

}  // namespace

// If any check fails, no sound plays and the selection stays as it was.
void MoveTo(Ref<EnglishSquad> squad, Ref<NavSpot> newNavSpot) {
  if (!squad || !newNavSpot || !squad->navSpotOccupant || !squad->navSpotOccupant->CanMove()) {
    return;
  }
  MoveToDirect(squad, newNavSpot, true);
  if (squad->squadTemplate) SoundWrapper::PostEvent(squad->squadTemplate->moveSound);
  SoundWrapper::PostEvent("UI/InGame/UnitMove");
  ClearSelection();
}

// Plays no sound, leaves the selection alone and does not ask CanMove.
void MoveToDirect(Ref<EnglishSquad> squad, Ref<NavSpot> newNavSpot, bool showPath) {
  const Ref<NavSpotController> own = squad ? squad->navSpotOccupant : nullptr;
  if (!own || !newNavSpot) return;
  // The holder is moved first, while the mover's current spot can still be read and offered. A
  // mover already on the target displaces nobody, and an occupant that is no NavSpotController is
  // not moved.
  if (const Ref<NavSpotController> holder = newNavSpot->occupant.As<NavSpotController>()) {
    if (holder != own)
      holder->SetNavSpot(RoomFor(*squad, *own, newNavSpot, own->GetNavSpot()), true);
  }
  own->SetNavSpot(newNavSpot, showPath);
}

void SwapWith(Ref<EnglishSquad> squad, Ref<NavSpotController> other) {
  const Ref<NavSpotController> own = squad ? squad->navSpotOccupant : nullptr;
  if (!own || !other) return;
  // Both spots are read before either changes; read later, the other's spot would already be the
  // new one.
  const Ref<NavSpot> a = own->GetNavSpot();
  const Ref<NavSpot> b = other->GetNavSpot();
  other->SetNavSpot(a, true);
  own->SetNavSpot(b, true);
  if (squad->squadTemplate) SoundWrapper::PostEvent(squad->squadTemplate->swapSound);
  ClearSelection();
}

}  // namespace skerwind::SquadMover
