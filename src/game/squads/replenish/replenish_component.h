#pragma once

#include "game/foundation/states/agent_state.h"
#include "game/units/agent_component.h"

namespace skerwind {

class FlagPole;
class SquadReplenishLocation;

/// A soldier's side of a stay in a house: walking in through the door, hidden indoors, and back
/// out on the mesh in front of it.
class ReplenishComponent : public AgentComponent {
 public:
  REFLECT(ReplenishComponent, AgentComponent);

  /// Squared distance from the point inside the door at which a soldier is in.
  static constexpr float kInsideSqr = 0.0009f;
  static constexpr float kInsideDepth = 0.2f;

  void EnterReplenishLocation(Ref<SquadReplenishLocation> house);
  void ExitReplenishLocation(Ref<SquadReplenishLocation> house);
  void IndoorsChange(bool isIndoors);
  bool IsIndoors() const { return indoors && indoors->IsActive(); }
  bool IsEntering() const { return entering && entering->IsActive(); }
  bool IsReplenishing() const { return replenishState && replenishState->IsActive(); }
  void Update() override;
  /// Where a soldier walking in heads now: the door, then just inside it.
  static Vec3 EntryGoal(Vec3 door, Vec3 forward, Vec3 position);

  Shared<AgentState> replenishState;
  Shared<AgentState> indoors;
  Shared<AgentState> entering;
  Ref<FlagPole> flagPole;
  Ref<SquadReplenishLocation> location;

 protected:
  void Setup() override;

 private:
  void OnDeadChanged(bool dead);
  void OnFinalDeath();
};

}  // namespace skerwind
