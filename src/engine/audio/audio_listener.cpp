/*
 * Keeps track of the listener enabled last and turns a position into a pan by its offset along the
 * listener's right.
 */
#include "engine/audio/audio_listener.h"

namespace engine {
namespace {

Ref<AudioListener> current;

}  // namespace

DECLARE(AudioListener) { FIELDS(panWidth, widestPan); }

Ref<AudioListener> AudioListener::Current() { return current; }

// With the default fields, 4 to the right gives 4 / 8 * 0.7 = 0.35, and anything from 8 on gives
// 0.7.
float AudioListener::PanOf(Vec3 position) const {
  const float side = Dot(position - transform->Position(), transform->Right());
  return Clamp(side / panWidth, -1, 1) * widestPan;
}

void AudioListener::OnEnable() { current = this; }

void AudioListener::OnDisable() {
  // Another listener may have been enabled since, and must stay the current one.
  if (current == this) current = nullptr;
}

}  // namespace engine
