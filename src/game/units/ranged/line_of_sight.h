#pragma once

#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "game/foundation/states/agent_state.h"
#include "game/units/agent_component.h"
#include "game/units/agent_enumerators.h"

namespace skerwind {

class TrajectoryUtility;
struct ProjectileSettings;
struct TrajectorySample;
struct IThreat;

/// A ranged unit's eye. While its owner's state is on it tests one more enemy every third update:
/// can a lobbed shot from the grid reach it past the low and high obstacles? It keeps up to 15
/// enemies in sight, best first, and marks each as threatened by its owner. Each entry carries the
/// obstacle layers of the rising and the falling leg, which the projectile then flies against.
class LineOfSight : public AgentComponent {
 public:
  REFLECT(LineOfSight, AgentComponent);

  struct Sight {
    Ref<Agent> agent;
    LayerMask mask0;  ///< The rising leg's obstacles.
    LayerMask mask1;  ///< The falling leg's.
    float score = 0;

    explicit operator bool() const { return static_cast<bool>(agent); }
    /// Higher scores first.
    bool operator<(const Sight& other) const { return score > other.score; }
  };

  static constexpr int updateFrameInterval = 3;
  static constexpr int maxTargets = 15;
  static inline int updateFrameIterator = 0;

  void SetupLineOfSight(Ref<TrajectoryUtility> trajectory, const Shared<AgentState>& agentState,
                        IThreat* threat);
  /// The best entry whose agent still exists.
  Sight target() const;
  Sight GetClosestEnemy() const { return target(); }
  /// Tests one enemy now and records the outcome.
  Sight InSight(const Ref<Agent>& enemy);
  /// `held`'s enemy, tested now, while it is still in sight; else the best entry.
  Sight Retarget(const Sight& held);
  /// The test alone.
  Sight GetSight(const Ref<Agent>& enemy) const;
  bool GetTreatValid(const Ref<Agent>& victim) const;
  float GetScore(const Sight& sight) const;
  static bool Raycast(Vec3 start, Vec3 end, LayerMask mask);
  /// The top of the arc that an arrow launched by `sample` flies, from its launch point.
  static Vec3 FlownApex(const TrajectorySample& sample, const ProjectileSettings& settings);
  const std::vector<Sight>& Enemies() const { return enemies; }

  float radius = 0;
  float sqRadius = 0;
  float shieldBias = -2;
  float stunBias = 2.5f;

  void OnDestroy() override;

 private:
  void Pass();

  Ref<TrajectoryUtility> trajectory;
  std::vector<Sight> enemies;
  IThreat* threat = nullptr;
  Ref<Component> threatComponent;  ///< The owner behind `threat`, to know when it is gone.
  std::optional<AgentEnumerator> enemyEnumerator;
  int updateFrame = 0;
};

}  // namespace skerwind
