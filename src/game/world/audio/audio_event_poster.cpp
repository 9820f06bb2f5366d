/*
 * Passes event names on to SoundWrapper, either without an emitter or with this component's own
 * scene object as the emitter.
 */
#include "game/world/audio/audio_event_poster.h"

#include "game/foundation/audio/sound_wrapper.h"

namespace skerwind {

DECLARE(AudioEventPoster) { OPERATIONS(PostEvent, PostEventHere); }

void AudioEventPoster::PostEvent(const std::string& eventName) {
  SoundWrapper::PostEvent(eventName);
}

void AudioEventPoster::PostEventHere(const std::string& eventName) {
  SoundWrapper::PostEvent(eventName, sceneObject);
}

}  // namespace skerwind
