/*
 * Copies the sound manager's voice counts into static fields, so that other code can read them
 * without a reference to the monitor.
 */
#include "game/world/audio/sound_pool_monitor.h"

#include "engine/audio/sound_manager.h"

namespace skerwind {

DECLARE(SoundPoolMonitor) {}

void SoundPoolMonitor::OnStart() {
  manager = GetComponentInParent<SoundManager>();
  // Fills the counts at once instead of leaving them endless until the next update.
  Update();
}

void SoundPoolMonitor::Update() {
  if (!manager) return;
  availableVoices = manager->FreeVoices();
  usedVoices = manager->UsedVoices();
  poolSize = usedVoices + availableVoices;
}

void SoundPoolMonitor::OnDestroy() {
  poolSize = availableVoices = kMaxInt;
  usedVoices = 0;
}

}  // namespace skerwind
