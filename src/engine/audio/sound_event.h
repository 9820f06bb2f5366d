#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The id of a sound event: a fixed function of its name, and 0 only for the empty name.
int SoundEventId(std::string_view name);

/// What the game asks for by name: some recordings, and the rules by which one of them is played.
struct SoundEvent {
  /// What a post does while the event already plays on the same emitter.
  enum class Retrigger { Stack, Restart, Ignore };

  struct Clip {
    std::filesystem::path file;
    float seconds = 0;
  };

  /// A value that the game sets, and how it bends the sound.
  struct Parameter {
    /// Points of (value, result), joined by straight lines and level beyond both ends.
    using Mapping = std::vector<std::pair<float, float>>;

    std::string name;
    float initial = 0;
    float glide = 0;  ///< Seconds that a playing sound takes to follow a change of 1.
    Mapping gain;     ///< To a plain factor.
    Mapping pitch;    ///< To semitones.

    float GainAt(float value) const;
    float PitchAt(float value) const;
  };

  std::string name;
  std::vector<Clip> clips;  ///< One is drawn for each post, never the same twice running.
  std::string group;        ///< The mixer group.
  float volume = 0;         ///< Decibels.
  float pitch = 0;          ///< Semitones.
  float pitchSpread = 0;    ///< Each post is detuned by up to this many semitones either way.
  bool loop = false;
  bool positional = false;  ///< Panned to where its emitter is seen from the listener.
  float range = 0;          ///< Distance at which a positional sound is half as loud; 0 for never.
  int limit = 4;            ///< Voices at once. A further post takes the oldest one's place.
  int priority = 0;         ///< With no voice free, a post may take that of a lower priority.
  float cooldown = 0;       ///< Seconds after a post in which further posts are dropped.
  float fadeIn = 0;
  float fadeOut = 0.03f;  ///< Seconds, when stopped.
  Retrigger retrigger = Retrigger::Stack;
  std::vector<Parameter> parameters;
  std::vector<std::string> stops;  ///< Events that a post of this one stops on every emitter.
};

}  // namespace engine
