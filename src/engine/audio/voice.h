#pragma once

#include <memory>
#include <vector>

#include "engine/audio/sound_event.h"
#include "engine/audio/sound_request.h"
#include "engine/audio/speakers.h"
#include "engine/math/vector.h"

namespace engine {

struct GroupLevel;

/// One playing of a sound event. It keeps its own time, whether or not anything is heard.
class Voice {
 public:
  /// `parameters` holds a value for each of the event's.
  Voice(std::shared_ptr<const SoundEvent> event, size_t clip, const SoundRequest& request,
        std::vector<float> parameters);

  const SoundEvent& Event() const { return *event; }
  /// A request without an emitter reaches every voice of its event.
  bool IsReachedBy(const SoundRequest& other) const;
  bool SharesEmitterWith(const SoundRequest& other) const;
  const SoundRequest& Request() const { return request; }

  bool IsStopping() const { return isStopping; }
  bool IsFinished() const;

  void Stop(float fadeSeconds);
  void SetParameter(size_t index, float value);

  /// How it sounds now, its event's group at `level`. Then moves on by `seconds`.
  VoiceMix Play(float seconds, const GroupLevel& level);

  bool paused = false;
  bool waiting = false;  ///< Queued behind another voice.

 private:
  struct Parameter {
    float value, target;
  };

  void FollowEmitter();
  void Place(VoiceMix& mix) const;
  void MoveFade(float seconds);

  std::shared_ptr<const SoundEvent> event;
  const SoundEvent::Clip* clip;
  SoundRequest request;
  std::uint64_t serial;
  std::vector<Parameter> parameters;
  Vec3 place{0};
  float position = 0;
  float fade = 1;
  float fadeOutSeconds = 0;
  bool hasBegun = false;
  bool isStopping = false;
};

}  // namespace engine
