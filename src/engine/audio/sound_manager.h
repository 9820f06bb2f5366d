#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/voice.h"
#include "engine/core/component.h"
#include "engine/math/random.h"

namespace engine {

/// Plays sound events on a limited number of voices, in unscaled time.
///
/// A sound outlives its emitter's being switched off. When the emitter is destroyed, a loop fades
/// and any other sound plays out where it was. Chance comes from a generator of the manager's own.
class SoundManager : public Component {
 public:
  REFLECT(SoundManager, Component);

  /// The one enabled last; empty when the game runs without sound.
  static Ref<SoundManager> Current();

  /// False for an unknown event, and for a sound that was dropped.
  bool Post(const SoundRequest& request);

  /// Holds for the event's sounds on that emitter, present and to come. Without an emitter, it
  /// holds for all of them that have no value of their own. An event ignores a parameter that it
  /// lacks.
  bool SetParameter(int eventId, std::string_view name, float value, Ref<SceneObject> emitter = {});
  /// What `SetParameter` last gave the event on that emitter, or on all of them, else its initial
  /// value; NaN for an unknown event or parameter.
  float GetParameter(int eventId, std::string_view name, Ref<SceneObject> emitter = {}) const;

  /// Not counting sounds that are fading out. Without an emitter, on any.
  bool IsPlaying(int eventId, Ref<SceneObject> emitter = {}) const;

  int UsedVoices() const { return static_cast<int>(voices.size()); }
  int FreeVoices() const { return std::max(0, voiceCount - UsedVoices()); }

  /// The engine calls this once a frame, after the late updates.
  void Mix(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  Ref<AudioMixer> mixer;
  int voiceCount = 48;

  /// Every request for a known event, before it is carried out.
  Event<const SoundEvent&, const SoundRequest&> onPosted;

 private:
  struct History {
    float postedAt = -kInfinity;
    int clip = -1;
  };

  /// An event's id, the index of one of its parameters, and an emitter.
  using ParameterKey = std::tuple<int, size_t, ObjectId>;

  bool Play(const std::shared_ptr<const SoundEvent>& event, SoundRequest request);
  void KeepWithinLimit(const SoundEvent& event, int eventId);
  bool FindVoice(const SoundEvent& event);
  int DrawClip(const SoundEvent& event, int previous);
  float ParameterValue(const SoundEvent& event, size_t index, const SoundRequest& request) const;
  void ReleaseQueued();
  void RemoveFinished();

  std::vector<Voice> voices;  ///< Oldest first.
  std::vector<VoiceMix> mixes;
  /// Of the groups, worked out as the mixes ask for them and kept while the mixer is unchanged.
  std::vector<std::pair<std::string, GroupLevel>> levels;
  /// The mixer that `levels` come from, and its count of changes then.
  ObjectId levelsMixer;
  uint64_t levelsChanges = 0;
  std::vector<Action<>> finishCalls;
  std::map<int, History> histories;
  std::map<ParameterKey, float> parameterValues;
  RandomGenerator chance;
};

}  // namespace engine
