/*
 * Hands the church's own destruction sound to its house when the island is first entered, so the
 * house must be set by then for it to apply.
 */
#include "game/campaign/checkpoint_house.h"

#include "engine/content/content.h"
#include "game/gameflow/village/house.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/House/DestroyedChurch"}};
}  // namespace

namespace skerwind {

DECLARE(CheckpointHouse) {}

Routine<GenInfo> CheckpointHouse::OnIslandFirstEnter(Ref<Island>) {
  if (house) house->destroyAudioOverride = destroyAudio;
  co_yield GenInfo("Checkpoint House", GenInfo::Mode::interruptable);
}

}  // namespace skerwind
