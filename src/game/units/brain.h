#pragma once

#include <vector>

#include "game/foundation/states/agent_state.h"
#include "game/navigation/fields/flow_field.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

class NavSpot;

class Brain;
class EnglishPatherAgent;
class IPathTarget;

/// Where a unit should go. The brain keeps the first order that wants control.
struct IAgentOrder {
  virtual ~IAgentOrder() = default;
  /// Walks and turns the unit along the order.
  virtual void ApplyOrder() = 0;
  /// Only the walk, for a unit that faces elsewhere.
  virtual void ApplyWalk() = 0;
  virtual void SampleOrder(const NavPos& at, Vec3& dir, float& dist) = 0;
  virtual bool WantsControl() = 0;
};

/// An order read at a position, from a direction of zero and a distance of 0.
struct IAgentOrderExtension {
  static Vec3 GetOrderDir(IAgentOrder& order, const NavPos& at) {
    Vec3 dir(0);
    float dist = 0;
    order.SampleOrder(at, dir, dist);
    return dir;
  }
  static float GetOrderDist(IAgentOrder& order, const NavPos& at) {
    Vec3 dir(0);
    float dist = 0;
    order.SampleOrder(at, dir, dist);
    return dist;
  }
};

/// A deed the brain may start when it sees fit: a throw, a leap, a torch.
struct IBrainAction {
  virtual ~IBrainAction() = default;
  /// True when it started, which ends the brain's choice for this update.
  virtual bool MaybeAct(Brain& brain) = 0;
};

/// What a unit does while nothing more urgent has taken it over. It runs in "Brain", under the
/// agent's "Exclusives"; actions run under "Acting"; and "TriFlow" puts the unit into its side's
/// presence field while it is alive and grounded.
class Brain : public AgentComponent, public triflow::ITriFlowObject {
 public:
  REFLECT(Brain, AgentComponent);

  /// Wants control always and leads nowhere.
  struct NullOrder final : IAgentOrder {
    void ApplyOrder() override {}
    void ApplyWalk() override {}
    void SampleOrder(const NavPos&, Vec3& dir, float& dist) override {
      dir = Vec3(0);
      dist = 0;
    }
    bool WantsControl() override { return true; }
  };
  static NullOrder nullOrder;

  void PickNewOrder();
  /// Asks each action in turn; true at the first that starts.
  bool MaybeAct();
  void RemoveAction(IBrainAction* action);
  triflow::Data TriFlowData();
  /// The unit loop's news that `other` is near; see docs/units.md.
  void OnProximity(Ref<Agent> other) override {}
  Brain* AsBrain() final { return this; }
  /// The unit's squad was sent somewhere new. Only player soldiers hear of it.
  virtual void OnPathTargetChanged(Ref<IPathTarget> target) {}
  void DebugMessage(std::string_view) {}

  std::vector<IBrainAction*> actions;
  std::vector<IAgentOrder*> orderList;
  IAgentOrder* order = &nullOrder;
  Ref<Component> orderMono;
  Shared<AgentState> brainState;
  Shared<AgentState> actingState;
  Shared<AgentState> triflow;
  /// The soldier's relay of its squad's move orders, heard from the first frame on.
  Ref<EnglishPatherAgent> pather;
  bool patherSought = false;  ///< `Setup` found the pather, or found there is none.

  void OnStart() override;
  void OnDestroy() override;

 protected:
  void Setup() override;
  /// An action's state ended by itself and the brain has come back. Not called when a stun, a
  /// flight or a death cut the action short.
  virtual void OnActingRanEmpty() {}
};

/// A brain that strikes in melee.
class CloseCombatBrain : public Brain {
 public:
  REFLECT(CloseCombatBrain, Brain);

  /// How far, in cells, a stroke reaches past the two bodies' edges.
  float Range();
  /// The blow this brain deals to `target`.
  virtual Attack GetAttack(Ref<Agent> target) = 0;
  /// An enemy that comes within a stroke loses heart, the more the closer.
  void OnProximity(Ref<Agent> other) override;

 protected:
  /// Whether `target` stands too far for a stroke to begin.
  bool OutOfReach(const Agent& target);
  /// How far, in cells, a stroke that lands now falls short of `target`: below 0 it meets.
  float StrokeShortfall(const Agent& target);
  /// Steps up to the edge of `target` and faces it while it stands, or else stands still.
  void CloseOn(const Ref<Agent>& target);
  /// A swordsman struck at may parry with his shield.
  void OfferParry(const Ref<Agent>& victim);
};

/// Sends the unit at the nearest enemy while the enemy has anyone.
/// Wanders from one nav spot of the island to another while there are enemies, staying about two
/// seconds at each.
class RoamAround : public AgentComponent, public IAgentOrder {
 public:
  REFLECT(RoamAround, AgentComponent);

  void ApplyOrder() override;
  void ApplyWalk() override;
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) override;
  bool WantsControl() override;

  Ref<NavSpot> navSpot;
  float time = 0;  ///< The last game time at which the unit was still on its way.

 protected:
  void Setup() override;

 private:
  void RoamUpdate();
  void PickSpot();
};

class KillAllEnemies : public AgentComponent, public IAgentOrder {
 public:
  REFLECT(KillAllEnemies, AgentComponent);

  void ApplyOrder() override;
  void ApplyWalk() override;
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) override;
  bool WantsControl() override;
};

}  // namespace skerwind
