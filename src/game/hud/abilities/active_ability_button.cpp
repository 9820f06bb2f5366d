#include "game/hud/abilities/active_ability_button.h"

#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/navigator.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"

namespace skerwind {

DECLARE(ActiveAbilityButton) {}

void ActiveAbilityButton::Setup(Ref<ActiveAbility> value, Ref<IslandGameplayManager> manager,
                                Ref<CursorManager> cursors) {
  if (ability) ability->onActivated.RemoveAllOf(this);
  ability = value;
  gameplayManager = manager;
  cursorManager = cursors;
  if (!ability) return;
  ability->SetGameplayManager(manager);
  // Using the ability ends the aiming.
  ability->onActivated.Add(this, [this] {
    if (hasFocus) OnFocusLost();
  });
}

bool ActiveAbilityButton::IsShown() const { return ability && ability->CanDisplay(); }

void ActiveAbilityButton::OnFocusGained() {
  if (!ability || hasFocus) return;
  hasFocus = true;
  SoundWrapper::PostEvent("UI/Menu/SelectAbility");
  if (ability->focus) ability->focus->SetActive(true);
  if (cursorManager) {
    if (CursorManager::IPointerCursor* pointer = ability->pointerCursor())
      cursorManager->Add(pointer);
    CursorManager::IJoystickCursor* joystick = ability->joystickCursor();
    if (joystick && ability->IsAvailable()) cursorManager->Add(joystick);
  }
  if (ability->squadUpgradeManager) ability->squadUpgradeManager->OnAbilitySelected(ability);
  MarkNavigatorDirty();
}

void ActiveAbilityButton::OnFocusLost() {
  if (!hasFocus) return;
  hasFocus = false;
  if (!ability) return;
  if (ability->focus) ability->focus->SetActive(false);
  if (cursorManager) {
    if (CursorManager::IPointerCursor* pointer = ability->pointerCursor())
      cursorManager->Remove(pointer);
    CursorManager::IJoystickCursor* joystick = ability->joystickCursor();
    if (joystick && cursorManager->Contains(joystick)) cursorManager->Remove(joystick);
  }
  ability->UpdateNotification(false);
  if (ability->squadUpgradeManager) ability->squadUpgradeManager->OnAbilityDeselected(ability);
  MarkNavigatorDirty();
}

void ActiveAbilityButton::Confirm() {
  if (!ability) return;
  if (ability->isCancelable()) {
    ability->Cancel();
  } else if (ability->IsAvailable() && !ability->WillHandleConfirmation()) {
    ability->OnConfirmed();
  }
  OnFocusLost();
}

void ActiveAbilityButton::Update() {
  if (!ability) return;
  const Ref<EnglishSquad> squad = ability->squad();
  if (!squad || !squad->IsSelected() || !squad->Selectable()) return;
  ability->UpdateSquadSelected();
  if (!hasFocus) return;
  if (CursorManager::IJoystickCursor* joystick = ability->joystickCursor();
      joystick && cursorManager) {
    const bool pushed = cursorManager->Contains(joystick);
    if (ability->IsAvailable() && !pushed) cursorManager->Add(joystick);
    if (!ability->IsAvailable() && pushed) cursorManager->Remove(joystick);
  }
  ability->UpdateNotification(true);
}

void ActiveAbilityButton::OnDestroy() {
  OnFocusLost();
  if (ability) ability->onActivated.RemoveAllOf(this);
}

void ActiveAbilityButton::MarkNavigatorDirty() const {
  if (gameplayManager && gameplayManager->navigatorNavSpotPool)
    gameplayManager->navigatorNavSpotPool->SetDirty();
}

}  // namespace skerwind
