#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

class ExplosionDef;
class JumpComponent;
struct IProjectileSolver;

/// A hero's ground pound: crouch facing a point, leap there and land with a hammer blow that goes
/// off where he lands. He cannot be hurt from the crouch to the end of the blow.
class GroundPoundComponent : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(GroundPoundComponent, AgentComponent);

  struct Settings {
    REFLECT_FIELDS(Settings, explosionDefinition, soundLaunchID, soundLandID);

    Ref<ExplosionDef> explosionDefinition;
    std::string soundLaunchID;
    std::string soundLandID;
    IProjectileSolver* jumpSolver = nullptr;

    explicit operator bool() const {
      return !soundLandID.empty() && !soundLaunchID.empty() && jumpSolver;
    }
  };

  /// Only a hero who is alive and on the ground can pound; a flung or falling one cannot.
  bool CanGroundPound();
  /// False, and nothing happens, when he cannot.
  bool GroundPound(const Settings& settings, const NavPos& landPos);
  /// The crouch clip's event.
  void GroundPoundJump();
  void ModifyAttack(Attack& attack) override;
  void Update() override;

  Settings settings;
  NavPos landPos;
  Vec3 faceDir{0, 0, 1};
  Ref<SceneObject> trail;
  Ref<JumpComponent> jumpComponent;
  Shared<AgentState> groundPoundState;
  Shared<AgentState> jumpPrepareState;
  Shared<AgentState> poundAttackState;
  Event<> onComplete;

 protected:
  void Setup() override;

 private:
  void OnJumpUpdate();
  void JumpDeactivate();
  void OnLand();

  Action<> landedHandler;
  Action<> updateHandler;
  Action<> deactivateHandler;
};

}  // namespace skerwind
