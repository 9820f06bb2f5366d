#pragma once

#include <memory>

#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace skerwind {

class Agent;
class ExplosionDef;
class SimpleProjectile;
class SpriteStamp;
class Squad;
struct IProjectileSolver;
namespace triflow {
class TriFlowBehaviour;
}

/// A mine that a hero lays: carried, tossed a short way onto a spot, and from half a second after
/// it settles it watches the enemy's presence; the first enemy within reach springs it, and it
/// blows up, credited to the hero, scorches the ground and goes back to its pool.
class ProximityMine : public SelfPoolingPrefab {
 public:
  REFLECT(ProximityMine, SelfPoolingPrefab);

  static constexpr float kGravity = -15;
  static constexpr float kArming = 0.5f;
  inline static const std::string jumpAudioId = "Sfx/Mine/Jump";

  /// What one lay is about.
  struct Data {
    Data() = default;
    Data(Ref<Agent> owningAgent, Ref<ExplosionDef> explosionDef, float detectionDistance);

    Ref<Agent> owningAgent;
    Ref<Squad> owningSquad;
    NavPos navPos;
    Ref<triflow::TriFlowBehaviour> flowField;
    Ref<ExplosionDef> explosionDef;
    float detectionDistance = 0;
  };

  ProximityMine();
  ~ProximityMine() override;

  void Setup(const Ref<Agent>& owningAgent, const Ref<ExplosionDef>& explosionDef,
             float detectionDist);
  void Throw(const NavPos& navPos);
  void Place(const NavPos& navPos);
  void Trigger();
  /// The "Triggered" clip's events.
  void Explode();
  void Done();

  void OnInstantiate() override;
  void OnGet() override;
  void Update() override;
  void OnDisable() override;

  Ref<Transform> shade;
  Ref<Transform> rotatedBody;
  Ref<ParticleSystem> explosion;
  Ref<SpriteStamp> stamp;
  AgentStateRoot root{4};
  std::unique_ptr<SimpleProjectile> projectile;
  IProjectileSolver* projectileSolver = nullptr;
  Shared<AgentState> carried;
  Shared<AgentState> flying;
  Shared<AgentState> placed;
  Ref<Animator> animator;
  Data data;
  float sample = 0;

 private:
  void FlightStep();
  void WatchStep();
  void Reparent(const NavPos& at);
};

}  // namespace skerwind
