#include "game/campaign/checkpoint_house.h"

#include "game/gameflow/village/house.h"

namespace skerwind {

DECLARE(CheckpointHouse) {}

Routine<GenInfo> CheckpointHouse::OnIslandFirstEnter(Ref<Island>) {
  if (house) house->destroyAudioOverride = destroyAudio;
  co_yield GenInfo("Checkpoint House", GenInfo::Mode::interruptable);
}

}  // namespace skerwind
