/*
 * Translates the squad commands into calls on the level's own parts: the selector for selection
 * and raycasts, the squad's components for its state, the mover for orders, the island's spotter
 * for nav spots and the HUD hooks for ability confirmation. OnAwake finds the selector and hands a
 * raw pointer to this object to the command users; OnDestroy takes it back. The island is known
 * only between setup and wipe. Where a part is absent, queries give a neutral answer instead of
 * failing.
 */
#include "game/input/level/level_squad_link.h"

#include "game/gameflow/hud_hooks.h"
#include "game/gameflow/island/island.h"
#include "game/heroes/hero_definition.h"
#include "game/input/level/click_passer.h"
#include "game/input/level/game_controller.h"
#include "game/input/level/move_confirmer.h"
#include "game/input/level/navigator.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/core/squad_mover.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_upgrade_manager.h"

namespace skerwind {
namespace {

// Lets null through, so an empty squad can be handed on, as SelectSquad does to deselect.
Ref<EnglishSquad> English(const Ref<Squad>& squad) {
  return squad ? squad.As<EnglishSquad>() : Ref<EnglishSquad>();
}

}  // namespace

DECLARE(LevelSquadLink) {}

void LevelSquadLink::OnAwake(Ref<IslandGameplayManager>) {
  // The search covers the whole level, inactive objects too, and may find nothing; the selector's
  // commands then have no effect.
  selector = transform->Root()->GetComponentInChildren<SquadSelector>(Inactive::Include);
  if (selector) {
    // Relays the selector's event as the interface's own, which the marker pool listens to.
    selector->onSquadSelectionChanged.Add(this,
                                          [this](Ref<EnglishSquad>) { onSelectionChanged(); });
  }
  // Inactive ones are included, since they may be enabled later, when no second hand-over takes
  // place.
  for (const Ref<Navigator>& navigator : GetComponentsInChildren<Navigator>(Inactive::Include)) {
    navigator->SetCommands(this);
  }
  for (const Ref<GameController>& controller :
       GetComponentsInChildren<GameController>(Inactive::Include)) {
    controller->SetCommands(this);
  }
  // The move confirmer and the click passers belong to the interface, beside the level's input.
  const Ref<Transform> level = transform->Root();
  for (const Ref<IMoveConfirmer>& confirmer :
       level->GetComponentsInChildren<IMoveConfirmer>(Inactive::Include)) {
    confirmer->SetCommands(this);
  }
  for (const Ref<ClickPasser>& passer :
       level->GetComponentsInChildren<ClickPasser>(Inactive::Include)) {
    passer->SetCommands(this);
  }
}

void LevelSquadLink::OnSetup(Ref<Island> value) { island = value; }
void LevelSquadLink::OnWipe(Ref<Island>) { island = {}; }

// The receivers keep a bare pointer to this object, so the searches of OnAwake run again to clear
// it. Navigator passes the null on to its marker pool, which unsubscribes while the event still
// exists.
void LevelSquadLink::OnDestroy() {
  if (selector) selector->onSquadSelectionChanged.RemoveAllOf(this);
  for (const Ref<Navigator>& navigator : GetComponentsInChildren<Navigator>(Inactive::Include)) {
    navigator->SetCommands(nullptr);
  }
  for (const Ref<GameController>& controller :
       GetComponentsInChildren<GameController>(Inactive::Include)) {
    controller->SetCommands(nullptr);
  }
  const Ref<Transform> level = transform->Root();
  for (const Ref<IMoveConfirmer>& confirmer :
       level->GetComponentsInChildren<IMoveConfirmer>(Inactive::Include)) {
    confirmer->SetCommands(nullptr);
  }
  for (const Ref<ClickPasser>& passer :
       level->GetComponentsInChildren<ClickPasser>(Inactive::Include)) {
    passer->SetCommands(nullptr);
  }
}

Ref<Squad> LevelSquadLink::SelectedSquad() const {
  return selector ? Ref<Squad>(selector->SelectedSquad()) : Ref<Squad>();
}

int LevelSquadLink::SelectedSquadIdx() const {
  // -1 matches no squad button, as GameController counts those from 0.
  return selector ? selector->SelectedSquadIdx() : -1;
}

void LevelSquadLink::SelectSquad(Ref<Squad> squad, bool showGodray) {
  if (selector) selector->SelectSquad(English(squad), showGodray);
}

bool LevelSquadLink::SelectSquad(int index) { return selector && selector->SelectSquad(index); }
void LevelSquadLink::SelectNext() {
  if (selector) selector->SelectNext();
}
void LevelSquadLink::SelectPrevious() {
  if (selector) selector->SelectPrevious();
}

Ref<Squad> LevelSquadLink::GetSquadFromRaycast(Vec2 screenPos, bool& wantsHoverEffect) {
  // Set first, so the caller reads false even when there is no selector to write it.
  wantsHoverEffect = false;
  return selector ? Ref<Squad>(selector->GetSquadFromRaycast(screenPos, wantsHoverEffect))
                  : Ref<Squad>();
}

Ref<Squad> LevelSquadLink::GetSquadFromHit(const RaycastHit& hit) {
  // The selector's call needs a flag to write to; its value is dropped here.
  bool wantsHoverEffect = false;
  return selector ? Ref<Squad>(selector->GetSquadFromRaycast(hit, wantsHoverEffect)) : Ref<Squad>();
}

void LevelSquadLink::SetSquadHover(Ref<Squad> squad, bool hover) {
  if (const Ref<EnglishSquad> english = English(squad)) english->SetHover(hover);
}

bool LevelSquadLink::IsBlockingMove(Ref<Squad> squad) const {
  const Ref<EnglishSquad> english = English(squad);
  return english && english->upgradeManager && english->upgradeManager->IsBlockingMove();
}

bool LevelSquadLink::HasAimingAbility(Ref<Squad> squad) const {
  const Ref<EnglishSquad> english = English(squad);
  return english && english->upgradeManager && english->upgradeManager->selectedAbility;
}

Ref<NavSpot> LevelSquadLink::HeldSpot(Ref<Squad> squad) const {
  const Ref<EnglishSquad> english = English(squad);
  return english && english->navSpotOccupant ? english->navSpotOccupant->GetNavSpot()
                                             : Ref<NavSpot>();
}

Ref<NavSpot> LevelSquadLink::PathTargetSpot(Ref<Squad> squad) const {
  const Ref<EnglishSquad> english = English(squad);
  if (!english || !english->pather) return {};
  return english->pather->Target().As<NavSpot>();
}

void LevelSquadLink::MoveTo(Ref<Squad> squad, Ref<NavSpot> spot) {
  SquadMover::MoveTo(English(squad), spot);
}

void LevelSquadLink::SwapWith(Ref<Squad> squad, Ref<Squad> other) {
  const Ref<EnglishSquad> english = English(other);
  // The mover takes the other squad's nav-spot controller rather than the squad, so without one no
  // swap is ordered.
  if (english && english->navSpotOccupant)
    SquadMover::SwapWith(English(squad), english->navSpotOccupant);
}

Ref<Squad> LevelSquadLink::SquadOnSpot(Ref<NavSpot> spot) const {
  if (!spot || !spot->occupant) return {};
  // An occupant that is not a squad's controller yields no squad.
  const Ref<NavSpotController> controller = spot->occupant.As<NavSpotController>();
  return controller ? Ref<Squad>(controller->EnSquad()) : Ref<Squad>();
}

Color LevelSquadLink::SquadColor(Ref<Squad> squad) const {
  const Ref<EnglishSquad> english = English(squad);
  // White is the answer for a squad without a hero record, and for no squad at all.
  const Shared<HeroDefinition> hero = english ? english->HeroRecord() : Shared<HeroDefinition>();
  return hero ? hero->GetColor() : kWhite;
}

Ref<NavSpot> LevelSquadLink::NavSpotCast(Vec2 screenPos, Vec3* hitPoint) {
  if (!island || !island->navSpotter) return {};
  RaycastHit hit;
  NavSpot* spot = island->navSpotter->NavSpotCast(screenPos, hit);
  // Written only when a spot was found, so a position the caller put there beforehand survives a
  // miss. Callers with no use for it pass null.
  if (spot && hitPoint) *hitPoint = hit.point;
  return Ref<NavSpot>(spot);
}

bool LevelSquadLink::AbilityConfirmPending() const {
  // The hook may be unset, which counts as nothing pending.
  return HudHooks::abilityConfirmPending && HudHooks::abilityConfirmPending();
}

void LevelSquadLink::ClearAbilityConfirm() {
  if (HudHooks::dropConfirm) HudHooks::dropConfirm();
}

}  // namespace skerwind
