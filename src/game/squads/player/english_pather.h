#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/squads/core/squad_coordinator_agent_tracker.h"
#include "game/units/agent_component.h"
#include "game/units/brain.h"

namespace skerwind {

class EnglishFormationAgent;
class EnglishPatherAgent;
class EnglishPatherVisualizer;
class IPathTarget;

/// Walks a player's squad as one body to its path target, tells its soldiers and its preview
/// when the target changes, and keeps the soldiers' speeds matched to the hero's progress.
class EnglishPatherSquad : public SquadCoordinatorAgentTracker<EnglishPatherAgent> {
 public:
  REFLECT(EnglishPatherSquad, SquadCoordinator);

  /// Soldiers this much ahead of or behind the hero, in path distance, walk at an even pace.
  static constexpr float kEvenPace = 0.3f;
  static constexpr float kMinWalkSpeed = 0.8f;
  static constexpr float kMaxWalkSpeed = 1.2f;

  void Setup(Ref<Squad> owner) override;
  Ref<IPathTarget> Target() const { return target; }
  void SetPatherTarget(Ref<IPathTarget> newTarget, bool showPath);
  /// The pace of a soldier `current` from the target while the hero is `heroDist` from it.
  static float MatchedWalkSpeed(float current, float heroDist);
  void OnDestroy() override;

  Ref<IPathTarget> target;
  Ref<EnglishPatherVisualizer> pathVisualizer;
  Event<Ref<IPathTarget>> onPathTargetChanged;

 private:
  Routine<> SpeedMatching();
};

/// A soldier's walking order: the squad's path target's field, bent to its own slot at the end.
class EnglishPatherAgent : public AgentComponent, public IAgentOrder {
 public:
  REFLECT(EnglishPatherAgent, AgentComponent);

  void OnStart() override;
  void OnDestroy() override;
  void OnPathTargetChanged(Ref<IPathTarget> target);

  bool WantsControl() override { return true; }
  void SampleOrder(const NavPos& at, Vec3& dir, float& dist) override;

  /// The distance that `SampleOrder` gives at a place, short of the cast over the mesh that may
  /// put the straight way to the slot in place of the field's.
  struct OrderDistance {
    float field = 0;
    float slot = 0;  ///< The same as `field` when no cast would be made.
    /// Set while the cast is still to decide between the two.
    const EnglishFormationAgent* formation = nullptr;

    /// As `SampleOrder` gives it at `at`, the place that this was sampled at.
    float Resolve(const NavPos& at) const;
  };
  /// A field's distance at one place, for a caller that asks about that place again and again.
  struct FieldAt {
    const IPathTarget* target = nullptr;  ///< Whose field; none before the first sample.
    float dist = 0;
  };
  /// With `known`, the field is sampled only when `known` holds another target's distance, and
  /// `known` then holds this one's. A caller passes the same `known` only with the same `at`.
  OrderDistance SampleOrderDistance(const NavPos& at, FieldAt* known = nullptr) const;
  void ApplyOrder() override;
  void ApplyWalk() override;

  Ref<EnglishPatherSquad> squadPather;
  Ref<EnglishFormationAgent> agentFormation;
  float walkSpeed = 1;  ///< Kept within 0.8 and 1.2 by the squad's speed matching.
  Event<Ref<IPathTarget>> onPathTargetChanged;

 protected:
  void Setup() override;

 private:
  void Face();
  float Movability();

  /// The squad's formation coordinator as `Face` last found it in the squad's coordinators, while
  /// they are as they were then: every soldier asks every step, and the search compares names.
  struct FormationFound {
    ObjectId squad;
    uint32_t changes = 0;
    Ref<SquadCoordinator> held;
  };
  FormationFound formationFound;
};

/// A soldier's own slot in its squad's formation on a nav spot, and the last stretch to it.
class EnglishFormationAgent : public AgentComponent {
 public:
  REFLECT(EnglishFormationAgent, AgentComponent);

  /// Where one soldier should stand and face. The formation swaps them between soldiers.
  struct OrderPos {
    Vec3 idealFormPos{0};
    NavPos navPos;
    Vec3 lookDir{0, 0, 1};
    Vec3 push{0};
    bool arrived = false;
    EnglishFormationAgent* component = nullptr;
  };

  /// Within this path distance of the target a soldier heads straight for its slot.
  static constexpr float kSlotReach = 2;

  static void SwapOrders(EnglishFormationAgent& a, EnglishFormationAgent& b);
  /// Over the last stretch, the way and distance to the slot in place of the field's.
  void ModifyPath(const NavPos& at, Vec3& dir, float& dist) const;
  /// Whether `ModifyPath` would cast from a place that the field puts `dist` away.
  bool BendsAt(float dist) const { return IsEnabled() && !(dist >= kSlotReach); }
  /// The way from `at` to the slot, and whether it is open, as `ModifyPath` finds them.
  Vec3 ToSlot(const NavPos& at) const { return orderPos->navPos.Pos() - at.Pos(); }
  bool SlotInSight(const NavPos& at) const { return at.TriCast(orderPos->navPos); }

  float movability = 1;
  std::shared_ptr<OrderPos> orderPos = std::make_shared<OrderPos>();
  Ref<EnglishPatherAgent> agentPather;

 protected:
  void Setup() override;
};

}  // namespace skerwind
