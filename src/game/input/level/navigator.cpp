/*
 * Turns pointing into squad selection, move orders and marker looks. While the navigator is the
 * active pointer cursor, UpdateHoverTarget stores the squad and nav spot under the pointer, and
 * OnButtonUp acts on them according to the player's click mode. The marker pool sets up one marker
 * per nav spot, step by step, and wakes for a single LateUpdate after a selection change to show
 * or hide them. The navigator finds the pool in Awake and forwards the commands to it, whichever
 * arrives first. The targeter stands apart: it tests whether one spot can reach another.
 */
#include "game/input/level/navigator.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/input/level/move_confirmer.h"
#include "game/input/level/target_mesh.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/player/english_squad.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitDeselect"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/Error"},
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS"}};
}  // namespace

namespace skerwind {
namespace {

using CursorBehaviour = UserSettings::CursorBehaviour;

// Read anew for each click and hover update, so a changed setting works at once.
CursorBehaviour ClickMode() {
  return Profile::userSettings ? Profile::userSettings->GetCursorBehaviour()
                               : CursorBehaviour::TwoButton;
}

/// Partners sit under the level's root, beside the navigator or above it.
template <class T>
Ref<T> FindInLevel(const Component& from) {
  if (Ref<T> above = from.GetComponentInParent<T>(Inactive::Include)) return above;
  return from.transform->Root()->GetComponentInChildren<T>(Inactive::Include);
}

}  // namespace

DECLARE(NavigatorNavSpotPool) {}
DECLARE(Navigator) { FIELDS(moveConfirmButtonContainer); }
DECLARE(NavigationTargeter) { FIELDS(allowSelf, distance); }

// The markers' pool.

void NavigatorNavSpotPool::SetCommands(LevelSquadCommands* value) {
  // Navigator may hand over the same commands twice, from SetCommands and from Awake; dropping the
  // old subscription first keeps it to one.
  if (commands) commands->onSelectionChanged.RemoveAllOf(this);
  commands = value;
  if (commands) commands->onSelectionChanged.Add(this, [this] { SetEnabled(true); });
}

void NavigatorNavSpotPool::OnAwake(Ref<IslandGameplayManager>) {
  SetEnabled(false);
  if (!pool.IsInitialized()) {
    if (const Ref<TargetNavSpot> example =
            GetComponentInChildren<TargetNavSpot>(Inactive::Include)) {
      pool.Init(example);
    }
  }
}

Routine<> NavigatorNavSpotPool::OnSetupRoutine(Ref<Island> island) {
  return SetupRoutine(island ? island->navSpotter : Ref<NavSpotter>());
}

Routine<> NavigatorNavSpotPool::SetupRoutine(Ref<NavSpotter> spotter) {
  SetEnabled(false);
  dictionary.clear();
  if (!spotter || !pool.IsInitialized()) co_return;
  // A copy, since the routine is suspended after each marker and the spotter's list may change
  // meanwhile.
  const std::vector<NavSpot*> spots = spotter->navSpots;
  for (NavSpot* spot : spots) {
    if (!spot) continue;
    const Ref<TargetNavSpot> marker = pool.GetInstance();
    marker->Setup(Ref<NavSpot>(spot));
    dictionary[spot] = marker;
    co_yield {};
  }
}

void NavigatorNavSpotPool::OnWipe(Ref<Island>) {
  hoverSpot = {};
  dictionary.clear();
  pool.ReturnAll();
  // Left true, it would make the next island's first SetVisibility(true) return early without
  // touching the new markers.
  visible = false;
  SetEnabled(false);
}

Ref<TargetNavSpot> NavigatorNavSpotPool::MarkerOf(const NavSpot* spot) const {
  const auto found = dictionary.find(spot);
  return found == dictionary.end() ? Ref<TargetNavSpot>() : found->second;
}

void NavigatorNavSpotPool::LateUpdate() {
  bool show = false;
  if (commands) {
    const Ref<Squad> squad = commands->SelectedSquad();
    show = squad && !commands->IsBlockingMove(squad) && !commands->HasAimingAbility(squad);
  }
  SetVisibility(show);
  SetEnabled(false);
}

void NavigatorNavSpotPool::SetVisibility(bool value) {
  if (value == visible) return;
  for (const Ref<TargetNavSpot>& marker : pool.InUse()) {
    if (!marker) continue;
    marker->SetVisible(value);
    marker->DoFlash();
  }
  visible = value;
}

void NavigatorNavSpotPool::SetHover(Ref<NavSpot> spot) {
  // The old spot is cleared before the new one is set, so repeating the same spot each frame still
  // ends with it hovered.
  SetHover(hoverSpot, false);
  SetHover(spot, true);
  hoverSpot = spot;
}

void NavigatorNavSpotPool::SetHover(Ref<NavSpot> spot, bool hover) {
  if (!spot) return;
  if (commands) {
    if (const Ref<Squad> squad = commands->SelectedSquad()) {
      // The spot that the selected squad already holds is no destination, so its marker stays
      // plain even under the pointer.
      if (commands->HeldSpot(squad) == spot) hover = false;
    }
  }
  if (const Ref<TargetNavSpot> marker = MarkerOf(spot.Get())) marker->SetHover(hover);
}

void NavigatorNavSpotPool::OnDestroy() {
  if (commands) commands->onSelectionChanged.RemoveAllOf(this);
  commands = nullptr;
}

// The navigator.

void Navigator::SetCommands(LevelSquadCommands* value) {
  commands = value;
  if (navSpots) navSpots->SetCommands(value);
}

Ref<Squad> Navigator::SelectedSquad() const {
  return commands ? commands->SelectedSquad() : Ref<Squad>();
}

void Navigator::OnAwake(Ref<IslandGameplayManager>) { Awake(FindInLevel<CursorManager>(*this)); }

void Navigator::Awake(Ref<CursorManager> manager) {
  cursorManager = manager;
  navSpots = GetComponentInChildren<NavigatorNavSpotPool>(Inactive::Include);
  if (navSpots && commands) navSpots->SetCommands(commands);
  // An OnEnable that ran before the manager was known did nothing, so it is repeated; onStack
  // stops a double Add.
  if (IsActiveAndEnabled()) OnEnable();
}

void Navigator::OnSetup(Ref<Island> island) {
  navSpotter = island ? island->navSpotter : Ref<NavSpotter>();
}

void Navigator::OnWipe(Ref<Island>) { navSpotter = {}; }

void Navigator::OnEnable() {
  if (!cursorManager || onStack) return;
  onStack = true;
  cursorManager->Add(static_cast<CursorManager::IPointerCursor*>(this));
}

void Navigator::OnDisable() {
  if (!cursorManager || !onStack) return;
  onStack = false;
  cursorManager->Remove(static_cast<CursorManager::IPointerCursor*>(this));
}

void Navigator::SetActive(bool active) {
  // Hover updates stop when the pointer role is lost, so the looks left on are switched off here.
  if (active) return;
  if (navSpots) navSpots->SetHover({});
  SetHoverSquad({}, false);
}

void Navigator::SetHoverSquad(Ref<Squad> squad, bool wantHoverEffect) {
  // Only a squad being left is switched off; staying on the same one just refreshes its effect.
  if (hoverSquad && hoverSquad != squad && commands) commands->SetSquadHover(hoverSquad, false);
  hoverSquad = squad;
  if (hoverSquad && commands) commands->SetSquadHover(hoverSquad, wantHoverEffect);
}

bool Navigator::CanMove() const {
  const Ref<Squad> selected = SelectedSquad();
  return selected && !commands->IsBlockingMove(selected);
}

void Navigator::OnButtonUp(PointerButton button, Vec2 screenPos) {
  switch (ClickMode()) {
    case CursorBehaviour::Touch:
      SelectTouch(screenPos);
      return;
    case CursorBehaviour::OneButton:
      // One button plays both parts: with nothing selected it picks a squad, with one selected it
      // moves or deselects it, whichever button was pressed.
      SelectPC(screenPos, SelectedSquad() ? PointerButton::Right : PointerButton::Left);
      return;
    case CursorBehaviour::TwoButton:
      SelectPC(screenPos, button);
      return;
    default:
      Log::Warning("Unhandled Navigator.OnPointerClick() - click mode '{}' not handled",
                   static_cast<int>(ClickMode()));
  }
}

// The position goes unused, as the targets come from the last UpdateHoverTarget. A left click on
// the selected squad deselects it, as does one on no squad. While the squad may not walk, the
// hover update leaves hoverNavSpot empty, so a right click deselects too.
void Navigator::SelectPC(Vec2, PointerButton button) {
  if (!commands) return;
  const Ref<Squad> selected = SelectedSquad();
  switch (button) {
    case PointerButton::Left:
      if (hoverSquad && hoverSquad != selected) {
        commands->SelectSquad(hoverSquad, false);
      } else if (selected) {
        DeselectUnit();
      } else {
        FailedClick();
      }
      return;
    case PointerButton::Right:
      if (!selected) {
        FailedClick();
      } else if (hoverNavSpot) {
        commands->MoveTo(selected, hoverNavSpot);
      } else {
        DeselectUnit();
      }
      return;
    default:
      return;
  }
}

void Navigator::SelectTouch(Vec2 screenPos) {
  if (!commands) return;
  const Ref<Squad> selected = SelectedSquad();
  if (!selected) {
    bool wantsHover = false;
    if (const Ref<Squad> squad = commands->GetSquadFromRaycast(screenPos, wantsHover)) {
      commands->SelectSquad(squad, false);
    } else {
      FailedClick();
    }
    return;
  }
  // Tapping the squad's own spot, or no spot, is how a finger deselects.
  if (commands->IsBlockingMove(selected) || !hoverNavSpot ||
      commands->HeldSpot(selected) == hoverNavSpot) {
    DeselectUnit();
    return;
  }
  // The cast only finds where the finger met the ground: the spot is the one found while it was
  // down.
  Vec3 hitPoint = hoverNavSpot->transform->Position();
  // With LevelSquadLink a miss leaves hitPoint alone, so the spot's own position is the fallback.
  commands->NavSpotCast(screenPos, &hitPoint);
  if (moveConfirmButtonContainer) {
    moveConfirmButtonContainer->Activate(selected.As<EnglishSquad>(), hoverNavSpot, hitPoint);
  }
}

void Navigator::DeselectUnit() {
  if (commands) commands->SelectSquad(Ref<Squad>(), false);
  SoundWrapper::PostEvent("UI/InGame/UnitDeselect");
}

void Navigator::FailedClick() { SoundWrapper::PostEvent("UI/InGame/Error"); }

Ref<NavSpot> Navigator::GetNavSpotFromSquadSelector() const {
  const Ref<Squad> selected = SelectedSquad();
  return selected ? commands->PathTargetSpot(selected) : Ref<NavSpot>();
}

void Navigator::UpdateHoverTarget(State state, Vec2 screenPos) {
  if (!commands) return;
  const CursorBehaviour mode = ClickMode();
  // A finger points only while it is down; the other modes also take plain hovering.
  const bool live = mode == CursorBehaviour::Touch
                        ? state == State::ButtonDown
                        : state == State::Hover || state == State::ButtonDown;
  if (!live) {
    SetHoverSquad({}, false);
    // A tap must reach OnButtonUp before the first update with the finger lifted, since this
    // clears the spot that SelectTouch needs.
    hoverNavSpot = {};
  } else {
    const bool canMove = CanMove();
    // In the other modes a click with a squad selected cannot pick another, so the squad raycast
    // is left out.
    if (!SelectedSquad() || mode == CursorBehaviour::TwoButton) {
      bool wantsHover = false;
      const Ref<Squad> squad = commands->GetSquadFromRaycast(screenPos, wantsHover);
      SetHoverSquad(squad, wantsHover);
    }
    hoverNavSpot = canMove ? commands->NavSpotCast(screenPos, nullptr) : Ref<NavSpot>();
  }
  if (navSpots) navSpots->SetHover(hoverNavSpot);
}

// The reach test.

bool NavigationTargeter::IsTargetable(const NavSpot& origin, const NavSpot& target, int&) {
  if (allowSelf && &origin == &target) return true;
  const Vec3 from = origin.vert ? origin.vert->pos : origin.transform->Position();
  const Vec3 to = target.vert ? target.vert->pos : target.transform->Position();
  // Straight-line distance rules out far targets first, compared as squares: with distance 3, a
  // gap of 4 gives 16 against 9 and fails.
  if (SqrDistance(from, to) > distance * distance) return false;
  // The field's distance must be strictly less: with distance 3, a value of 2.5 passes, while 3
  // leaves the decision to the TriCast below.
  if (target.distanceField && origin.vert &&
      target.distanceField->GetDistance(origin.vert) < distance) {
    return true;
  }
  return origin.navPos.TriCast(target.navPos);
}

std::string NavigationTargeter::GetErrorTerm(int) { return "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS"; }

}  // namespace skerwind
