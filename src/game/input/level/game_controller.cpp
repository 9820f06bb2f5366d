/*
 * Polls the squad and slow-motion buttons each frame and turns them into calls on the squad
 * commands it was handed, or into a time-scale request held under this object's own key. Awake
 * subscribes to settings and pad events, which both lead to the same choice of pad layout, and
 * OnDestroy drops them. Without commands the squad buttons do nothing, while slow motion still
 * works.
 */
#include "game/input/level/game_controller.h"

#include "engine/content/content.h"
#include "engine/input/input_player.h"
#include "game/devtools/console_status.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/time/time_manager.h"
#include "game/input/input_helpers.h"
#include "game/input/input_map_helpers.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitDeselect"}};
}  // namespace

namespace skerwind {

DECLARE(GameController) {
  FIELDS(rwPlayerId, selectPrevUnitButton, selectNextUnitButton, selectSquadIdxButtons,
         selectButton, deselectButton, manualSlomo, deselectAudioId);
}

void GameController::OnAwake(Ref<IslandGameplayManager>) { Awake(); }

void GameController::Awake() {
  // Both the level hook and a direct call come here; a second run would swap the two actions again
  // and subscribe twice.
  if (awake) return;
  awake = true;
  InputPlayer& player = InputPlayer::Get(rwPlayerId);
  if (InputHelpers::IsSelectInverted()) {
    InputMapHelpers::SwapActions(player, selectButton.Id(), deselectButton.Id());
  }
  UserSettings::onUpdated.Add(this, &Self::OnUserSettingsUpdated);
  player.onPadConnected.Add(this, [this](const Controller&) { UpdateControllerMaps(); });
  UpdateControllerMaps();
}

void GameController::OnSetup(Ref<Island>) { UpdateControllerMaps(); }

void GameController::UpdateControllerMaps() {
  if (Profile::userSettings) OnUserSettingsUpdated(*Profile::userSettings);
}

void GameController::OnUserSettingsUpdated(UserSettings& settings) {
  PlayerMaps& maps = InputPlayer::Get(rwPlayerId).maps;
  const bool classic = settings.gamepadLayout == UserSettings::GamepadLayout::Classic;
  // Exactly one of these two layouts is enabled afterwards, whichever was on before.
  maps.SetEnabled(classic, ControllerType::Joystick, 0, kClassicLayout);
  maps.SetEnabled(!classic, ControllerType::Joystick, 0, kQuickSelectLayout);
}

void GameController::DeselectSquad() {
  if (!commands || !commands->SelectedSquad()) return;
  commands->SelectSquad(Ref<Squad>(), false);
  SoundWrapper::PostEvent(deselectAudioId);
}

void GameController::Update() {
  if (ConsoleStatus::IsConsoleOpen()) return;
  const InputPlayer& player = InputPlayer::Get(rwPlayerId);
  if (commands) {
    if (player.ButtonDown(selectPrevUnitButton)) {
      commands->SelectPrevious();
    } else if (player.ButtonDown(selectNextUnitButton)) {
      commands->SelectNext();
    }
    for (int i = 0; i < static_cast<int>(selectSquadIdxButtons.size()); ++i) {
      if (!player.ButtonDown(selectSquadIdxButtons[i])) continue;
      // The selected squad's own button toggles it off: with index 2 selected, the third button
      // deselects. The index counts only while a squad is selected.
      if (i == commands->SelectedSquadIdx() && commands->SelectedSquad()) {
        DeselectSquad();
      } else {
        commands->SelectSquad(i);
      }
    }
    if (player.ButtonDown(deselectButton)) {
      if (!commands->SelectedSquad()) {
        SoundWrapper::PostEvent(SoundID::uiError);
      } else if (!InputHelpers::ControllerTypeIs(ControllerType::Joystick) &&
                 commands->AbilityConfirmPending()) {
        // Off the pad, the first press only withdraws the pending ability; the next one deselects.
        commands->ClearAbilityConfirm();
      } else {
        DeselectSquad();
      }
    }
  }
  // The request itself records that slow motion is on, so no separate flag has to match it.
  if (TimeManager::HasTimeScaleRequest(this)) {
    if (player.ButtonUp(manualSlomo)) TimeManager::RemoveTimeScale(this);
  } else if (player.ButtonDown(manualSlomo)) {
    TimeManager::RequestTimeScale(this, kSlomoScale);
  }
}

// Once disabled, Update no longer sees the button's release, so slow motion must end here.
void GameController::OnDisable() { TimeManager::RemoveTimeScale(this); }

void GameController::OnDestroy() {
  UserSettings::onUpdated.RemoveAllOf(this);
  InputPlayer::Get(rwPlayerId).onPadConnected.RemoveAllOf(this);
  TimeManager::RemoveTimeScale(this);
}

}  // namespace skerwind
