#pragma once

#include <vector>

#include "game/navigation/mesh/nav_pos.h"
#include "game/squads/core/squad.h"

namespace skerwind {

class Spear;

/// Decides for a whole pike squad whether the pikes are up or down: down when the enemy's presence
/// comes within 8 of the spot the squad holds, up again beyond 9, and tells every pike man of the
/// change. It remembers whether the command to lower has been given since the pikes last rose.
class SpearSquadCoordinator : public SquadCoordinator {
 public:
  REFLECT(SpearSquadCoordinator, SquadCoordinator);

  static constexpr float kDownDistance = 8;
  static constexpr float kUpDistance = 9;

  void Setup(Ref<Squad> owner) override;
  void OnAgentCreated(Ref<Agent> agent) override;
  void OnAgentRemoved(Ref<Agent> agent) override;
  void OnDestroy() override;

  /// A pike man lowered his pike; the first of a lowering has the command shouted.
  void OnSpearDown();
  bool AnySpearDown() const;
  /// The spot the squad holds.
  NavPos GetNavPos() const;
  /// A new place to go: the command to raise the pikes, when any is down.
  void OnPathTargetChanged(bool toNavSpot);

  std::vector<Ref<Spear>> spears;
  Shared<AgentState> states;
  Shared<AgentState> spearsUp;
  Shared<AgentState> spearsDown;
  bool isNavSpot = true;
  Vec3 enemyDir{0};
  float enemyDist = 0;
  bool hasTriggeredDown = false;

 private:
  void SampleEnemy();
  void SpearsUpActivated();
};

}  // namespace skerwind
