/*
 * Turns calls into requests to the current sound manager. The two short PostEvent overloads fill
 * in defaults and pass on to the full one, which, like SetParameter, fetches the manager anew on
 * each call.
 */
#include "game/foundation/audio/sound_wrapper.h"

#include "engine/audio/sound_library.h"
#include "engine/audio/sound_manager.h"

namespace skerwind {

// Each key built from text costs a library lookup, so a SoundEventReference suits sounds that are
// posted often.
SoundEventKey::SoundEventKey(std::string_view name) : id(SoundLibrary::IdOf(name)) {}

bool SoundWrapper::PostEvent(SoundEventKey event, Ref<SceneObject> emitter, SoundOptions options) {
  return PostEvent(event, SoundAction::Play, {}, emitter, options);
}

bool SoundWrapper::PostEvent(SoundEventKey event, SoundAction action, Ref<SceneObject> emitter) {
  return PostEvent(event, action, {}, emitter);
}

bool SoundWrapper::PostEvent(SoundEventKey event, SoundAction action, SoundParameter parameter,
                             Ref<SceneObject> emitter, SoundOptions options, bool addToQueue,
                             Action<> onFinished) {
  const Ref<SoundManager> manager = SoundManager::Current();
  // Without a manager the && stops before Post, and onFinished is dropped without being called.
  return manager && manager->Post({event.id, action, std::move(parameter), emitter, options,
                                   addToQueue, std::move(onFinished)});
}

bool SoundWrapper::SetParameter(SoundEventKey event, std::string_view name, float value,
                                Ref<SceneObject> emitter) {
  const Ref<SoundManager> manager = SoundManager::Current();
  return manager && manager->SetParameter(event.id, name, value, emitter);
}

}  // namespace skerwind
