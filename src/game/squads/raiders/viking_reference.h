#pragma once

#include "game/campaigngen/assignment/level_assigners.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// Names one kind of raider. As a candidate of the level assignment it gives a level that kind;
/// the level's record keeps this object's name, so it is never renamed.
class VikingReference : public LevelAssigner, public IGameSetup {
 public:
  REFLECT(VikingReference, LevelAssigner);

  std::vector<LevelObjectReference> GetAssignments() override;
  /// Registers this object under its name.
  void OnGameAwake() override;

  float bounty = 1;     ///< Its worth in bounty points; above 0.
  Ref<Sprite> sprite2;  ///< Its portrait.
};

}  // namespace skerwind
