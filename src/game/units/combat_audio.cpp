/*
 * Forwards fight and footstep sounds to two buffers shared by the whole program. SetBuffers
 * replaces both, and each request looks its buffer up afresh, so a change counts from the next
 * call.
 */
#include "game/units/combat_audio.h"

#include "game/world/audio/audio_event_buffer.h"

namespace skerwind::CombatAudio {
namespace {

Ref<AudioEventBuffer>& CombatBuffer() {
  // Built on first use, so it doesn't depend on the order in which other statics are initialised.
  static Ref<AudioEventBuffer> buffer;
  return buffer;
}

Ref<AudioEventBuffer>& FootstepBuffer() {
  static Ref<AudioEventBuffer> buffer;
  return buffer;
}

}  // namespace

void SetBuffers(Ref<AudioEventBuffer> combat, Ref<AudioEventBuffer> footsteps) {
  CombatBuffer() = combat;
  FootstepBuffer() = footsteps;
}

void Request(std::string_view event, Ref<SceneObject> requester) {
  if (event.empty()) return;
  if (const Ref<AudioEventBuffer> buffer = CombatBuffer()) buffer->RequestEvent(event, requester);
}

void RequestFootstep(std::string_view event, Ref<SceneObject> requester) {
  if (event.empty()) return;
  if (const Ref<AudioEventBuffer> buffer = FootstepBuffer()) buffer->RequestEvent(event, requester);
}

}  // namespace skerwind::CombatAudio
