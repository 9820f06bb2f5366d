#pragma once

#include <string>

#include "engine/core/delegate.h"

namespace engine {

class SceneObject;

enum class SoundAction { Play, Stop, Pause, Resume, SetParameter };

struct SoundParameter {
  std::string name;
  float value = 0;
};

/// Changes to an event's own rules, for one post.
struct SoundOptions {
  float volume = 0;  ///< Decibels.
  float pitch = 0;   ///< Semitones.
};

/// One thing asked of a sound event.
struct SoundRequest {
  int eventId = 0;
  SoundAction action = SoundAction::Play;
  SoundParameter parameter;  ///< For `SetParameter`.
  /// Without one, a sound has no place, and the other actions reach the event on every emitter.
  Ref<SceneObject> emitter;
  SoundOptions options;
  bool queued = false;  ///< Waits until the event's earlier sounds on this emitter have ended.
  Action<> onFinished;
};

}  // namespace engine
