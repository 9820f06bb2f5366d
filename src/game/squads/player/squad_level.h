#pragma once

#include "engine/core/ref.h"
#include "game/prelude.h"

namespace skerwind {

class State;

/// What the player's squads need of the level that holds them. The level's manager fills it; the
/// squad services find it among their parents.
class ISquadLevel {
 public:
  virtual ~ISquadLevel() = default;
  /// Deployment has begun: the level's "Spawning" phase.
  virtual void EnglishDeployBegin() = 0;
  /// Every squad stands: the tutorial or the prepare phase follows.
  virtual void EnglishDeployComplete() = 0;
  /// On while a squad is selected.
  virtual Ref<State> SquadSelectedState() = 0;
};

}  // namespace skerwind
