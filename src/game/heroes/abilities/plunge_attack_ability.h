#pragma once

#include <vector>

#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/units/explosion.h"

namespace skerwind {

class Agent;
struct IProjectileSolver;

/// A squad on high ground leaps down onto a spot below the edge: every man within 3 of it runs off
/// and jumps, nearest first, and lands with a blast; the squad then holds the lower spot. The
/// ability ends at the first landing, or after `timeout` whatever happens.
class PlungeAttackAbility : public NavSpotTargetableAbility {
 public:
  REFLECT(PlungeAttackAbility, NavSpotTargetableAbility);

  struct Settings {
    REFLECT_FIELDS(Settings, maxHeight, explosion);

    float maxHeight = 0;  ///< The deepest drop at this level.
    Ref<ExplosionDef> explosion;
  };

  static constexpr float kJumpReach = 3;  ///< Across, from the target spot.
  static constexpr float kLongestDelay = 0.6f;

  /// Ends the ability at the first landing, if it still runs.
  void OnAgentLanded();
  void OnDestroy() override;

  /// Seconds before an agent at `d` jumps, the nearest at once and the farthest last; all wait the
  /// longest when they stand equally far.
  static float JumpDelay(float d, float nearest, float farthest);

  float landPositionError = 0.3f;  ///< Scatter of the landings for each unit of drop.
  float timeout = 4;
  std::vector<Settings> levelSettings = std::vector<Settings>(3);
  IProjectileSolver* projectileSolver = nullptr;
  Ref<ExplosionDef> explosionDef;  ///< This squad's own, strengthened by its level.

 protected:
  void DoSquadSpawnAction_Implementation() override;
  void DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) override;
};

}  // namespace skerwind
