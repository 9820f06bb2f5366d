/*
 * Binds a pooled button to one ability at a time and turns focus into cursors on the level's
 * cursor stack. SetPool fetches the visual and the hover receiver, SetupButton binds the ability,
 * and OnReturned lets it go. Gaining focus adds the ability's cursors and losing it takes them
 * off, while Update keeps the pad's cursor in step with what the ability allows in between.
 * Confirming cancels or fires the ability, or leaves it to its own cursor, and then clears the
 * current button; an activation from elsewhere clears it too.
 */
#include "game/hud/abilities/active_ability_button.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/hud_hooks.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/hud/abilities/active_ability_button_visual.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/navigator.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/SelectAbility"}};
}  // namespace

namespace skerwind {

DECLARE(ActiveAbilityButton) {}

namespace {

// The level's deselect key asks by this whether an ability waits for its confirmation.
[[maybe_unused]] const bool kConfirmHooked = [] {
  // Looks up the current button each time it is asked, so nothing has to be kept up to date here.
  // A confirm button of another class fails the cast and counts as no ability waiting.
  HudHooks::abilityConfirmPending = [] {
    const Ref<Component> holder = ConfirmButton::CurrentConfirmMono();
    return holder && holder.As<ActiveAbilityButton>();
  };
  return true;
}();

}  // namespace

void ActiveAbilityButton::SetupButton(Ref<IslandUIManager> manager, Ref<ActiveAbility> ability) {
  const Ref<IslandGameplayManager> gameplay =
      manager ? manager->gameplayManager() : Ref<IslandGameplayManager>();
  // Must come before the new ability is stored: the old one is reachable only through
  // _activeAbility, and its subscription would otherwise stay and let it clear this button's
  // focus.
  Unbind();
  _activeAbility = ability;
  if (ability) ability->SetGameplayManager(gameplay);
  cursorManager = gameplay ? gameplay->cursorManager : Ref<CursorManager>();
  navigatorNavSpots = gameplay ? gameplay->navigatorNavSpotPool : Ref<NavigatorNavSpotPool>();
  sceneObject->SetActive(true);
  if (visual) {
    ScopedProfiler scope("ActiveAbilityButtonVisual.Setup");
    visual->Setup();
  }
  if (ability) ability->onActivated.Add(this, &ActiveAbilityButton::ActiveAbility_onActivated);
}

bool ActiveAbilityButton::CanDisplay() const {
  return _activeAbility && _activeAbility->CanDisplay();
}

void ActiveAbilityButton::SetPool() {
  visual = GetComponent<ActiveAbilityButtonVisual>();
  if (visual) visual->Init(this);
  hoverPointer = GetComponent<UIPointerReceiver>();
  if (hoverPointer)
    hoverPointer->onStateChanged.Add(this, &ActiveAbilityButton::OnPointerStateChanged);
}

// Taking the button out of the pool only shows it again; the ability is bound later by
// SetupButton.
void ActiveAbilityButton::OnRemoved() { sceneObject->SetActive(true); }

void ActiveAbilityButton::OnReturned() {
  sceneObject->SetActive(false);
  Unbind();
  cursorManager = {};
  sceneObject->SetName("[unused]");
}

void ActiveAbilityButton::Unbind() {
  if (_activeAbility) _activeAbility->onActivated.RemoveAllOf(this);
  _activeAbility = {};
}

void ActiveAbilityButton::OnGainedFocus() {
  SoundWrapper::PostEvent("UI/Menu/SelectAbility");
  const Ref<ActiveAbility> ability = _activeAbility;
  if (!ability) return;
  if (ability->focus) ability->focus->SetActive(true);
  if (cursorManager) {
    if (CursorManager::IPointerCursor* pointer = ability->pointerCursor())
      cursorManager->Add(pointer);
    CursorManager::IJoystickCursor* joystick = PadCursor();
    // The pad's cursor goes on only if it can be used now, unlike the pointer's. Update adds it
    // later if the ability becomes ready while focused.
    if (joystick && PadCanUse(joystick)) cursorManager->Add(joystick);
  }
  if (ability->squadUpgradeManager) ability->squadUpgradeManager->OnAbilitySelected(ability);
  MarkNavSpotsDirty();
}

void ActiveAbilityButton::OnLostFocus() {
  const Ref<ActiveAbility> ability = _activeAbility;
  if (!ability) return;
  if (ability->focus) ability->focus->SetActive(false);
  if (cursorManager) {
    if (CursorManager::IPointerCursor* pointer = ability->pointerCursor())
      cursorManager->Remove(pointer);
    CursorManager::IJoystickCursor* joystick = PadCursor();
    // It may never have been added, or Update may have taken it off already, hence the check.
    if (joystick && cursorManager->Contains(joystick)) cursorManager->Remove(joystick);
  }
  ability->UpdateNotification(false);
  if (ability->squadUpgradeManager) ability->squadUpgradeManager->OnAbilityDeselected(ability);
  MarkNavSpotsDirty();
}

void ActiveAbilityButton::OnConfirmed() {
  if (const Ref<ActiveAbility> ability = _activeAbility) {
    // Tested first, so that a second press on a running ability stops it instead of starting it
    // again.
    if (ability->isCancelable()) {
      ability->Cancel();
    } else if (ability->IsAvailable() && !ability->WillHandleConfirmation()) {
      ability->OnConfirmed();
    }
  }
  // An unavailable ability only lets go, with no error sound.
  SetCurrent({});
}

CursorManager::IJoystickCursor* ActiveAbilityButton::PadCursor() {
  const Ref<ActiveAbility> ability = _activeAbility;
  if (!ability) return nullptr;
  CursorManager::IJoystickCursor* own = ability->joystickCursor();
  // An ability without a joystick cursor falls back to padConfirm, so the result is null only when
  // no ability is bound.
  return own ? own : &padConfirm;
}

bool ActiveAbilityButton::PadCanUse(CursorManager::IJoystickCursor* joystick) const {
  const Ref<ActiveAbility> ability = _activeAbility;
  // The select button also cuts a running ability short, as the second press does.
  return ability &&
         (ability->IsAvailable() || (joystick == &padConfirm && ability->isCancelable()));
}

void ActiveAbilityButton::PadConfirm::OnSelectButtonDown() {
  // Goes through the same OnConfirmed as a press on the button, and does nothing once the focus
  // has moved on.
  if (button.HasFocus()) button.OnConfirmed();
}

void ActiveAbilityButton::ActiveAbility_onActivated() {
  // Covers an ability set off by its own cursor, where the button's OnConfirmed does not run.
  if (HasFocus()) SetCurrent({});
}

void ActiveAbilityButton::Update() {
  const Ref<ActiveAbility> ability = _activeAbility;
  if (!ability) return;
  const Ref<EnglishSquad> squad = ability->squad();
  if (!squad || !squad->IsSelected() || !squad->Selectable()) return;
  // Runs for each bound button of the selected squad, focused or not; the cursor and notification
  // work below is for the focused one.
  ability->UpdateSquadSelected();
  if (!HasFocus()) return;
  if (CursorManager::IJoystickCursor* joystick = PadCursor(); joystick && cursorManager) {
    // The stack itself is asked, so that the cursor is added or removed only when availability has
    // changed and is not stacked twice.
    const bool pushed = cursorManager->Contains(joystick);
    const bool available = PadCanUse(joystick);
    if (available && !pushed) cursorManager->Add(joystick);
    if (!available && pushed) cursorManager->Remove(joystick);
  }
  ability->UpdateNotification(true);
}

void ActiveAbilityButton::OnPointerStateChanged(UIPointerReceiver::State state) {
  // Once for each arrival: a pointer that slips out and back within a frame is still there.
  const int frame = Time::Frame();
  // A pointer that leaves in frame 100 and returns in frame 100 stays silent, but one that returns
  // in frame 101 sounds. Coming back to Hover from a state other than None is silent as well.
  if (state == UIPointerReceiver::State::Hover &&
      lastPointerState == UIPointerReceiver::State::None && lastPointerFrame != frame) {
    SoundWrapper::PostEvent(SoundID::uiHover);
  }
  lastPointerState = state;
  lastPointerFrame = frame;
}

void ActiveAbilityButton::OnDestroy() {
  ConfirmButton::OnDestroy();
  // The receiver and the ability hold handlers that point at this button, so both are removed
  // before it goes away.
  if (hoverPointer) hoverPointer->onStateChanged.RemoveAllOf(this);
  Unbind();
}

void ActiveAbilityButton::MarkNavSpotsDirty() const {
  if (navigatorNavSpots) navigatorNavSpots->SetDirty();
}

}  // namespace skerwind
