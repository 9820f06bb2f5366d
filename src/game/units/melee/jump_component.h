#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

struct IProjectileSolver;
class SimpleProjectile;

/// Carries a unit through the air on a parabola to a point of a navigation mesh and sets it down
/// there. It decides nothing: leaps, plunges and the ground pound use it and hear of the landing.
/// While "Jump" is on the unit cannot be hurt and its collider is off.
class JumpComponent : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(JumpComponent, AgentComponent);

  static constexpr float kGravityScale = 3;

  JumpComponent();
  ~JumpComponent() override;

  /// Three times the world's downward pull.
  static float Gravity();

  void PerformJump(const NavPos& target, IProjectileSolver& solver);
  /// Leads a target moving at `targetSpeed`; the unit is still put down on `target`.
  void PerformJump(const NavPos& target, Vec3 targetSpeed, IProjectileSolver& solver);
  float GetTimeToLanding() const;
  void ModifyAttack(Attack& attack) override;

  bool InAir() const { return jumpingState && jumpingState->IsActive(); }
  const SimpleProjectile& Motion() const { return *jumpMotion; }

  std::unique_ptr<SimpleProjectile> jumpMotion;
  Shared<AgentState> jumpingState;
  /// Raised once the unit stands again; after "Jump" has ended.
  Event<> OnLanded;
  NavPos targetPos;

 protected:
  void Setup() override;

 private:
  void StartFlight(Vec3 to, IProjectileSolver& solver);
  void JumpUpdate();
  /// False for a unit that died in the air, which stays where it fell.
  bool Land();

  bool setup = false;
};

/// A leaping attack's hold on its jump: its handlers on the jump's landing, flight and end, and the
/// dust trail that follows the leaper through the air.
struct LeapHooks {
  static constexpr float kTrailHeight = 0.3f;

  /// Leaps `self`'s unit to `at` with `jump`, posting `launchSound`; `onLand` runs on landing.
  /// Hooks of an earlier leap are replaced.
  void Leap(AgentComponent& self, JumpComponent& jump, const NavPos& at, IProjectileSolver& solver,
            std::function<void()> onLand, const std::string& launchSound);
  /// Takes the hooks off the jump, as the leaper lands. The trail fades by itself.
  void Landed(JumpComponent& jump);

  /// A leaping attack's states, under its unit's exclusive ones.
  struct States {
    Shared<AgentState>
        plunge;  ///< While on, the unit runs its clips backwards and the attack runs.
    Shared<AgentState> prepare;  ///< Below `plunge`.
    Shared<AgentState> attack;   ///< Below `plunge`; `attackUpdate` runs while it is on.
  };
  /// Makes `self`'s states, switches `self` off until they are on, and returns the unit's jump,
  /// added when it has none.
  static Ref<JumpComponent> SetUp(AgentComponent& self, States& states,
                                  std::function<void()> attackUpdate);

  Action<> landed;
  Action<> flying;
  Action<> ended;
  Ref<SceneObject> trail;

 private:
  void FollowWithTrail(const Transform& leaper);
};

}  // namespace skerwind
