#pragma once

#include "game/campaigngen/assignment/level_assigners.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/squads/raiders/viking_type.h"

namespace engine {
class Sprite;
}

namespace skerwind {

class Agent;

/// Names one kind of raider. As a candidate of the level assignment it gives a level that kind;
/// the level's record keeps this object's name, so it is never renamed. It also says which unit
/// template the kind's raiders are made from and which music their waves play.
class VikingReference : public LevelAssigner, public IGameSetup {
 public:
  REFLECT(VikingReference, LevelAssigner);

  std::vector<LevelObjectReference> GetAssignments() override;
  /// Registers this object under its name.
  void OnGameAwake() override;

  /// What raiders of this kind are made from and pictured by: the hidden copy once it is made,
  /// else the template itself.
  Ref<Agent> agent() const { return vikingClone ? vikingClone : viking; }
  /// Records in the current campaign's save that the player has met this kind.
  void Saw() const;
  bool seen() const;

  /// Makes the hidden copy under a switched-off "Container", so that it never runs.
  void OnStart() override;

  Ref<Agent> viking;
  Ref<Agent> vikingClone;
  VikingType type = VikingType::Sword;
  float bounty = 1;     ///< Its worth in bounty points; above 0.
  Ref<Sprite> sprite2;  ///< Its portrait.
  SoundEventReference approachAudioId{"Mus/VikingSwordWave"};
  SoundEventReference arriveAudioId{"Mus/VikingSwordSting"};
};

}  // namespace skerwind
