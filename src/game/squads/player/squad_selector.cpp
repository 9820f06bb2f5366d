/*
 * Keeps one remembered squad and a level state, and a squad counts as selected only while both are
 * there. Picks by index, by cycling and by reference all end in the `SelectSquad` that takes a
 * squad, which shows the mark, switches the state and raises the event. Switching the state comes
 * back through the handler added in `OnAwake`, which slows time and starts the sound timer. The
 * raycast methods only answer which squad lies under a point and select nothing. The island must
 * be set first, since without one there are no squads to list or score.
 */
#include "game/squads/player/squad_selector.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/physics/physics.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/scene/layer_master.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/input/input_helpers.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad_selector_source.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_level.h"
#include "game/units/agent.h"
#include "game/world/camera/cinematic_camera.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/PauseCough"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitSelect"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitSwitch"}};
}  // namespace

namespace skerwind {

DECLARE(SquadSelector) {
  FIELDS(selectionRepeatSoundEventId, primarySelectSound, secondarySelectSound,
         selectionSoundRepeatTime, onSquadSelectionChanged);
}

Ref<SquadSelector> SquadSelector::instance;

namespace {

// Both bonuses are small beside the hero and spot terms, which reach 1 each, so they mostly settle
// near ties.
constexpr float kPointedBonus = 0.2f;
constexpr float kInBoxBonus = 0.2f;

}  // namespace

// The field alone is not enough: it outlives a deselection, so the state has to be on as well.
Ref<EnglishSquad> SquadSelector::SelectedSquad() const {
  if (!selectionState || !selectionState->IsActive() || !selectedSquad) return {};
  return selectedSquad;
}

// Built afresh in the order of `livingSquads`, so an index holds only until that list changes.
std::vector<Ref<EnglishSquad>> SquadSelector::Squads() const {
  std::vector<Ref<EnglishSquad>> squads;
  if (!island || !island->english) return squads;
  for (const Ref<Squad>& squad : island->english->livingSquads) {
    if (const Ref<EnglishSquad> enSquad = squad.As<EnglishSquad>()) squads.push_back(enSquad);
  }
  return squads;
}

// Gives -1 for null and for a squad that is no longer in the list; `CycleSelection` counts on
// this.
int SquadSelector::GetSquadIdx(const EnglishSquad* squad) const {
  if (!squad) return -1;
  const std::vector<Ref<EnglishSquad>> squads = Squads();
  for (size_t i = 0; i < squads.size(); ++i) {
    if (squads[i].Get() == squad) return static_cast<int>(i);
  }
  return -1;
}

int SquadSelector::SelectedSquadIdx() const { return GetSquadIdx(SelectedSquad().Get()); }

void SquadSelector::SelectSquad(Ref<EnglishSquad> newSelection, bool showGodray) {
  const Ref<EnglishSquad> current = SelectedSquad();
  if (newSelection == current) return;
  // A refused pick returns before anything is touched, so the former selection stands. Null passes
  // even after the phase has ended, so deselecting always works.
  if (newSelection && (!newSelection->Selectable() || selectablePhaseEnded)) return;
  if (current) current->ShowSelection(false, false);
  if (newSelection) {
    // Stored before the state goes on, so that listeners to the state already find the new squad
    // through `SelectedSquad`.
    selectedSquad = newSelection;
    newSelection->ShowSelection(true, showGodray);
    if (selectionState) selectionState->SetActive(true);
    const bool mouse = InputHelpers::ControllerTypeIs(ControllerType::Mouse);
    // The switch sound needs both a controller other than the mouse and a squad selected before.
    SoundWrapper::PostEvent(!mouse && current ? secondarySelectSound : primarySelectSound);
  } else if (selectionState) {
    // `selectedSquad` is kept, so that `CycleSelection` can return to it.
    selectionState->SetActive(false);
  }
  onSquadSelectionChanged(newSelection);
}

bool SquadSelector::SelectSquad(int idx) {
  const std::vector<Ref<EnglishSquad>> squads = Squads();
  if (idx < 0 || idx >= static_cast<int>(squads.size())) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return false;
  }
  SelectSquad(squads[idx], true);
  // The call above may refuse, so success is read back. A squad that was already selected counts
  // as success.
  return SelectedSquad() == squads[idx];
}

// Three cases: with no usable squad remembered, the first in the list is tried and then the
// others; with one remembered but deselected, that one comes back whatever the direction; with one
// selected, the walk goes on from it.
void SquadSelector::CycleSelection(int change) {
  const bool rememberedUsable =
      selectedSquad && selectedSquad->Alive() && selectedSquad->Selectable();
  if (!rememberedUsable && SelectSquad(0)) return;
  if (SelectedSquad() || !rememberedUsable) {
    const std::vector<Ref<EnglishSquad>> squads = Squads();
    const int n = static_cast<int>(squads.size());
    int i = GetSquadIdx(selectedSquad.Get());
    // From a squad in the list the walk never comes back to it; from outside it must try all.
    const int steps = i < 0 ? n : n - 1;
    for (int step = 0; step < steps; ++step) {
      // Adding `n` keeps the remainder from going negative: with four squads, stepping back from 0
      // gives (0 - 1 + 4) % 4 = 3.
      i = (i + change + n) % n;
      if (squads[i]->Selectable()) {
        SelectSquad(squads[i], true);
        return;
      }
    }
  } else {
    SelectSquad(selectedSquad, true);
    return;
  }
  SoundWrapper::PostEvent(SoundID::uiError);
}

Ref<EnglishSquad> SquadSelector::GetSquadFromRaycast(Vec2 screenPos) {
  bool hover = false;
  return GetSquadFromRaycast(screenPos, hover);
}

Ref<EnglishSquad> SquadSelector::GetSquadFromRaycast(Vec2 screenPos, bool& wantsHoverEffect) {
  RaycastHit hit;
  return GetSquadFromRaycast(screenPos, hit, wantsHoverEffect);
}

Ref<EnglishSquad> SquadSelector::GetSquadFromRaycast(Vec2 screenPos, RaycastHit& hit,
                                                     bool& wantsHoverEffect) {
  // Cleared first, so that without a camera the caller's old hit is not scored again.
  hit = {};
  const Ref<LevelCamera> levelCamera = LevelCamera::Instance();
  if (levelCamera && levelCamera->CameraRef()) {
    // Pixels become fractions of the screen: x = 480 on a width of 1920 gives 0.25.
    const Vec2 viewport(screenPos.x / static_cast<float>(Screen::Width()),
                        screenPos.y / static_cast<float>(Screen::Height()));
    const Ray ray = levelCamera->CameraRef()->ViewportPointToRay(viewport);
    hit = pointerCast.Raycast(ray, kMaxFloat, LayerMaster::SquadSelection);
  }
  return GetSquadFromRaycast(hit, wantsHoverEffect);
}

// Adds up four terms for each squad, so the squad whose collider was hit can still lose. Pointed
// at and inside its box, but over one unit from its hero and spot, it scores 0.4; a neighbour
// whose hero stands 0.5 from the hit scores at least 0.5 and wins.
Ref<EnglishSquad> SquadSelector::GetSquadFromRaycast(const RaycastHit& hit,
                                                     bool& wantsHoverEffect) {
  wantsHoverEffect = false;
  if (!hit.collider) return {};
  Ref<EnglishSquad> pointed;
  bool pointedHover = false;
  if (const Ref<ISquadSelector> source = SelectorOn(*hit.collider)) {
    pointed = Ref<EnglishSquad>(source->GetSelectableSquad());
    pointedHover = source->WantsHoverEffect();
  }
  Ref<EnglishSquad> best;
  float bestScore = 0;
  // Over the living squads in place, as `Squads` lists them: scoring them changes none.
  static const std::vector<Ref<Squad>> kNone;
  const std::vector<Ref<Squad>>& living =
      island && island->english ? island->english->livingSquads : kNone;
  for (const Ref<Squad>& member : living) {
    const Ref<EnglishSquad> squad = member.As<EnglishSquad>();
    if (!squad || !squad->Selectable() || squad->Dead()) continue;
    const bool isPointed = pointed && squad == pointed;
    const float bonus = isPointed ? kPointedBonus : 0;
    const bool hover = isPointed && pointedHover;
    Bounds box = squad->bounds;
    box.extents += Vec3(0.5f);
    const Ref<Agent> heroAgent = squad->HeroAgent();
    // Falls from 1 at the hero to 0 at one unit and beyond; 0.25 away gives 0.75.
    const float heroTerm =
        heroAgent ? Clamp01(1 - Distance(hit.point, heroAgent->transform->Position())) : 0;
    const Ref<NavSpot> spot =
        squad->navSpotOccupant ? squad->navSpotOccupant->GetNavSpot() : Ref<NavSpot>();
    const float spotTerm = spot ? Clamp01(1 - Distance(hit.point, spot->EndPointPosition())) : 0;
    const float score = bonus + (box.Contains(hit.point) ? kInBoxBonus : 0) + heroTerm + spotTerm;
    // The comparison is strict and starts at zero, so a squad that scores nothing is never
    // returned, and in a tie the earlier one stays.
    if (score > bestScore) {
      best = squad;
      bestScore = score;
      // Written again with each new best, so the flag belongs to the squad returned.
      wantsHoverEffect = (heroTerm > 0 || hover) && !squad->IsSelected();
    }
  }
  return best;
}

Ref<ISquadSelector> SquadSelector::SelectorOn(const Collider& collider) {
  const uint64_t reshapes = SceneObject::Reshapes();
  // Either a new collider or a new reshape count forces a search. A collider without a selector is
  // remembered too, as null.
  if (pointedCollider.Get() != &collider || pointedReshapes != reshapes) {
    pointedCollider = const_cast<Collider*>(&collider);
    pointedSelector = collider.GetComponent<ISquadSelector>();
    pointedReshapes = reshapes;
  }
  return pointedSelector;
}

void SquadSelector::OnAwake(Ref<IslandGameplayManager> manager) {
  instance = this;
  if (manager && manager->states) WatchSelectablePhase(manager->states->Selectable);
  for (const Ref<Component>& part : GetComponentsInParent<Component>(Inactive::Include)) {
    if (auto* level = dynamic_cast<ISquadLevel*>(part.Get())) {
      selectionState = level->SquadSelectedState();
      break;
    }
  }
  if (selectionState)
    selectionState->OnChange.Add(this, [this](bool on) { OnSelectStateChange(on); });
}

// The old phase's handlers go first, so a second call never leaves two sets behind. A null phase
// leaves picking open.
void SquadSelector::WatchSelectablePhase(Ref<State> phase) {
  if (selectablePhase) selectablePhase->OnDeactivate.RemoveAllOf(this);
  if (selectablePhase) selectablePhase->OnActivate.RemoveAllOf(this);
  selectablePhase = phase;
  selectablePhaseEnded = false;
  if (!phase) return;
  phase->OnDeactivate.Add(this, [this] {
    SelectSquad({}, false);
    selectablePhaseEnded = true;
  });
  phase->OnActivate.Add(this, [this] { selectablePhaseEnded = false; });
}

void SquadSelector::OnSetup(Ref<Island> value) {
  island = value;
  selectablePhaseEnded = false;
}

void SquadSelector::OnWipe(Ref<Island>) {
  island = {};
  selectedSquad = {};
}

void SquadSelector::OnSelectStateChange(bool squadSelected) {
  if (squadSelected) {
    TimeManager::RequestTimeScale(this, kSelectedTimeScale);
    // Real time, because game time is slowed while a squad is selected.
    lastSelectSoundTime = Time::UnscaledNow();
    return;
  }
  TimeManager::RemoveTimeScale(this);
  // `kNever` is the largest float, so the elapsed time in `LateUpdate` comes out hugely negative
  // and no repeat can fall due.
  lastSelectSoundTime = kNever;
  if (selectedSquad) selectedSquad->ShowSelection(false, false);
}

void SquadSelector::LateUpdate() {
  const Ref<EnglishSquad> selected = SelectedSquad();
  if (selected && !selected->Selectable()) SelectSquad({}, false);
  // Asked again, as the line above may have just deselected. A cinematic holds the sound back
  // without moving the timer, so an overdue repeat plays on the first frame after it.
  if (SelectedSquad() && Time::UnscaledNow() - lastSelectSoundTime > selectionSoundRepeatTime &&
      !CinematicCamera::isActive()) {
    SoundWrapper::PostEvent(selectionRepeatSoundEventId);
    lastSelectSoundTime = Time::UnscaledNow();
  }
}

void SquadSelector::OnDestroy() {
  // Cleared only if it is still this one, so a selector that has since taken its place stays.
  if (instance == this) instance = {};
  if (selectablePhase) selectablePhase->OnDeactivate.RemoveAllOf(this);
  TimeManager::RemoveTimeScale(this);
}

}  // namespace skerwind
