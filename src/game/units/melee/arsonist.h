#pragma once

#include "game/squads/raiders/viking_pather_squad.h"

#include "game/foundation/states/agent_state.h"
#include "game/units/agent_component.h"
#include "game/units/brain.h"

namespace skerwind {

class House;
class Torch;
class VikingPatherSquad;

/// A raider who sets houses on fire. While its squad has houses to burn it walks under the squad's
/// shared order; once it stands at the chosen house, with no enemy close, it waits its turn in the
/// house's queue and throws a burning torch ("ThrowingTorch", under the brain's "Acting").
class Arsonist : public AgentComponent,
                 public IBrainAction,
                 public IAgentOrder,
                 public IHouseWalker {
 public:
  REFLECT(Arsonist, AgentComponent);

  bool MaybeAct(Brain& brain) override;
  void ApplyOrder() override;
  void ApplyWalk() override;
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) override;
  bool WantsControl() override;
  Ref<House> GetNewTarget(Brain& brain);
  void SetPather(Ref<VikingPatherSquad> value) override { pather = value; }
  void SetWalkSpeed(float factor) override { walkSpeed = factor; }

  /// The throw clip's events.
  void SpawnTorch();
  void Throw();

  void OnDestroy() override;

  Ref<House> target;
  Ref<Torch> torch;
  Ref<Transform> torchTransform;
  Ref<VikingPatherSquad> pather;
  float walkSpeed = 1;  ///< Set by the squad to keep its men together.
  Shared<AgentState> throwing;

 protected:
  void Setup() override;

 private:
  void LeaveQueue();
};

}  // namespace skerwind
