#pragma once

#include <string_view>

#include "engine/audio/sound_request.h"
#include "game/foundation/audio/sound_event_reference.h"

namespace skerwind {

/// A sound event in any of its three forms: a name, an id or a reference.
struct SoundEventKey {
  SoundEventKey(int id) : id(id) {}
  SoundEventKey(const SoundEventReference& reference) : id(reference.Id()) {}
  SoundEventKey(std::string_view name);
  SoundEventKey(const std::string& name) : SoundEventKey(std::string_view(name)) {}
  SoundEventKey(const char* name) : SoundEventKey(std::string_view(name)) {}

  int id;
};

/// The one way in which the game makes sound. Everything here gives false, and does nothing, for an
/// unknown event and while there is no sound manager.
namespace SoundWrapper {

bool PostEvent(SoundEventKey event, Ref<SceneObject> emitter = {}, SoundOptions options = {});

/// Without an emitter, stopping or pausing reaches the event on all emitters.
bool PostEvent(SoundEventKey event, SoundAction action, Ref<SceneObject> emitter = {});

bool PostEvent(SoundEventKey event, SoundAction action, SoundParameter parameter,
               Ref<SceneObject> emitter = {}, SoundOptions options = {}, bool addToQueue = false,
               Action<> onFinished = {});

bool SetParameter(SoundEventKey event, std::string_view name, float value,
                  Ref<SceneObject> emitter = {});

}  // namespace SoundWrapper
}  // namespace skerwind
