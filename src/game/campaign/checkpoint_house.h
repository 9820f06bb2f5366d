#pragma once

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class House;

/// Marks the church of a checkpoint island. The village finds it among its houses and tells it
/// which house it belongs to. A church falls with a sound of its own.
class CheckpointHouse : public Component, public IIslandFirstEnter {
 public:
  REFLECT(CheckpointHouse, Component);

  static inline const SoundEventReference destroyAudio{"Sfx/House/DestroyedChurch"};

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;

  Ref<House> house;
};

}  // namespace skerwind
