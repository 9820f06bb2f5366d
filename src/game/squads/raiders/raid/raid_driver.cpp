/*
 * Ticks the raid of the current island and turns the waves that begin into sounds and a message.
 * OnSetup() binds the raid and OnWipe() lets it go; without one, Update() does nothing.
 * Separately, OnAwake() ties the stop of the start-of-wave cue to the `Selectable` state, until
 * Unhook().
 */
#include "game/squads/raiders/raid/raid_driver.h"

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/states/state.h"
#include "game/squads/raiders/raid/raid.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/WAVES/FINAL"},
    {engine::RequireContent::Kind::Sound, "Mus/StartWave"},
    {engine::RequireContent::Kind::Sound, "Mus/LastWave"}};
}  // namespace

namespace skerwind {

DECLARE(RaidDriver) {
  FIELDS(lastWaveNotificationTime, startWave, lastWave);
  OPERATIONS(StopStartWaveCue);
}

void RaidDriver::OnAwake(Ref<IslandGameplayManager> manager) {
  // Drops an earlier subscription, so that a second call does not stop the cue twice.
  Unhook();
  if (!manager) return;
  notifications = manager->notificationManager;
  // The start-of-wave cue ends with the squads' selectable time: at the level's end, a restart or
  // on leaving.
  selectable = manager->states ? manager->states->Selectable : Ref<State>();
  if (selectable) selectable->OnDeactivate.Add(this, &RaidDriver::StopStartWaveCue);
}

void RaidDriver::Unhook() {
  if (selectable) selectable->OnDeactivate.RemoveAllOf(this);
  selectable = {};
}

void RaidDriver::OnDestroy() { Unhook(); }

void RaidDriver::OnSetup(Ref<Island> island) { Bind(island->raid); }

void RaidDriver::OnWipe(Ref<Island>) { Bind({}); }

void RaidDriver::Bind(Ref<Raid> value) {
  raid = value;
  // A cue still waiting belongs to the former raid and must not sound in the next.
  wantFirstWaveSound = false;
}

void RaidDriver::StopStartWaveCue() { SoundWrapper::PostEvent(startWave, SoundAction::Stop); }

void RaidDriver::Update() {
  if (!raid) return;
  // The first wave's cue waits a frame, so that it falls after the wave's own approach music.
  if (wantFirstWaveSound) {
    SoundWrapper::PostEvent(startWave);
    wantFirstWaveSound = false;
  }
  if (!raid->MaybeLaunchWaves()) return;
  const int index = raid->GetCurrentWaveIdx();
  // Of three waves, index 0 asks for the cue, 1 passes silently and 2 gets the final sound and
  // message. In a raid of one wave, 0 is also the final index, and this branch wins.
  if (index == 0) {
    wantFirstWaveSound = true;
  } else if (index == raid->finalWaveIdx()) {
    SoundWrapper::PostEvent(lastWave);
    if (notifications) {
      notifications->PostMessage(kFinalWaveTerm, IslandUINotification::Priority::WaveIncoming, {},
                                 {}, false, lastWaveNotificationTime);
    }
  }
}

}  // namespace skerwind
