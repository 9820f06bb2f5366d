#pragma once

#include <map>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class AudioMixer;

/// What a mixer does to the sounds of one group.
struct GroupLevel {
  REFLECT_FIELDS(GroupLevel, volume, treble);

  float volume = 0;  ///< Decibels.
  float treble = 0;  ///< Decibels, at most 0, for the high frequencies alone.
};

/// A state of the mixer, such as the muffled one of a pause.
class AudioSnapshot : public Asset {
 public:
  REFLECT(AudioSnapshot, Asset);

  /// Moves the mixer here from wherever it is, in unscaled time.
  void TransitionTo(float seconds) const;

  Ref<AudioMixer> mixer;
  std::map<std::string, GroupLevel> groups;  ///< Added to the groups' own levels.
};

/// A tree of named groups. A sound is changed by its event's group and all those above it.
class AudioMixer : public Asset {
 public:
  REFLECT(AudioMixer, Asset);

  struct Group {
    REFLECT_FIELDS(Group, parent, volume, parameter);

    std::string parent;
    float volume = 0;       ///< Decibels.
    std::string parameter;  ///< Names a value of `SetParameter` that is added to the volume.
  };

  /// At this level and below, a group is silent.
  static constexpr float kSilence = -80;

  /// False when no group has that parameter.
  bool SetParameter(const std::string& name, float decibels);
  float Parameter(const std::string& name) const;

  /// Throws for an unknown group.
  GroupLevel LevelOf(const std::string& group) const;

  void TransitionTo(const AudioSnapshot& snapshot, float seconds);
  /// Moves a transition on.
  void Advance(float seconds);
  /// Grows with every change of a level: a parameter set, a transition begun or moved on. The
  /// groups themselves are the content's and stay as they were loaded.
  uint64_t Changes() const { return changes; }

  void OnCreate() override;

  std::map<std::string, Group> groups;

 private:
  struct Transition {
    GroupLevel from, to;
  };
  /// What a group's level is made of, looked up by name once: the entries of `transitions` and
  /// `parameters` stay where they are as others join them.
  struct Chain {
    float volume = 0;
    const Chain* above = nullptr;
    const Transition* transition = nullptr;
    const float* user = nullptr;
  };

  GroupLevel SnapshotLevel(const std::string& group) const;
  const Chain& ChainOf(const std::string& group) const;
  GroupLevel LevelOf(const Chain& chain) const;

  std::map<std::string, float> parameters;
  std::map<std::string, Transition> transitions;
  float progress = 1;
  float duration = 0;
  uint64_t changes = 0;
  /// Made again whenever a transition or a parameter joins those above.
  mutable std::map<std::string, Chain> chains;
  mutable size_t chainedEntries = 0;
};

}  // namespace engine
