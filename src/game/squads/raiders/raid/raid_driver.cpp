#include "game/squads/raiders/raid/raid_driver.h"

#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/squads/raiders/raid/raid.h"

namespace skerwind {

DECLARE(RaidDriver) {
  FIELDS(lastWaveNotificationTime, startWave, lastWave);
  OPERATIONS(StopStartWaveCue);
}

void RaidDriver::OnAwake(Ref<IslandGameplayManager>) {
  notifications = GetComponentInParent<IWaveNotices>(Inactive::Include);
}

void RaidDriver::OnSetup(Ref<Island> island) { Bind(island->raid); }

void RaidDriver::OnWipe(Ref<Island>) { Bind({}); }

void RaidDriver::Bind(Ref<Raid> value) {
  raid = value;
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
  if (index == 0) {
    wantFirstWaveSound = true;
  } else if (index == raid->finalWaveIdx()) {
    SoundWrapper::PostEvent(lastWave);
    if (notifications) notifications->ShowFinalWave(lastWaveNotificationTime);
  }
}

}  // namespace skerwind
