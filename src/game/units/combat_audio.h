#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/prelude.h"

namespace skerwind {

class AudioEventBuffer;

/// The level's buffered queues of fight and footstep sounds, so that a crowd does not drown the
/// mix. Without a buffer (a lab fight, a test) requests are dropped in silence.
namespace CombatAudio {

void SetBuffers(Ref<AudioEventBuffer> combat, Ref<AudioEventBuffer> footsteps);
void Request(std::string_view event, Ref<SceneObject> requester);
void RequestFootstep(std::string_view event, Ref<SceneObject> requester);

}  // namespace CombatAudio
}  // namespace skerwind
