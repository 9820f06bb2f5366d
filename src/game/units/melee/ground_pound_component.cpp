/*
 * Carries out a hero's ground pound as a chain of a crouch, a leap and an explosion. GroundPound
 * stores the request and starts the crouch; GroundPoundJump then hands the flight to JumpComponent
 * and hooks its landing, its updates and its end. OnLand sets off the blow, and Update gives the
 * unit back to its brain once that clip has run. The Prepare and Attack states under GroundPound
 * mark the step reached, and each later step checks its own before acting.
 */
#include "game/units/melee/ground_pound_component.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/brain.h"
#include "game/units/explosion.h"
#include "game/units/melee/jump_component.h"

namespace skerwind {

DECLARE(GroundPoundComponent) { OPERATIONS(GroundPoundJump); }

namespace {

constexpr float kTrailHeight = 0.3f;

}  // namespace

void GroundPoundComponent::Setup() {
  const Ref<Agent> owner = agent();
  groundPoundState = AgentState::Create("GroundPound", owner->exclusives, {.exclusive = true});
  jumpPrepareState = AgentState::Create("Prepare", groundPoundState, {.exclusive = true});
  poundAttackState = AgentState::Create("Attack", groundPoundState, {.exclusive = true});
  auto& responders = owner->attackResponders;
  if (std::find(responders.begin(), responders.end(), this) == responders.end())
    responders.push_back(this);
  jumpComponent = GetComponent<JumpComponent>();
  if (!jumpComponent) jumpComponent = sceneObject->AddComponent<JumpComponent>();
  // The qualified name is needed: JumpComponent's own Setup() hides the base overload that takes
  // the agent.
  jumpComponent->AgentComponent::Setup(owner);
}

bool GroundPoundComponent::CanGroundPound() {
  const Ref<Agent> owner = agent();
  return owner && owner->IsAliveAndGrounded() && owner->navPos.Valid();
}

bool GroundPoundComponent::GroundPound(const Settings& given, const NavPos& land) {
  // Both tests come before anything is stored, so a refused call leaves the settings, landing
  // point and facing of the last pound untouched.
  if (!CanGroundPound() || !land.Valid()) return false;
  const Ref<Agent> owner = agent();
  settings = given;
  landPos = land;
  const Vec3 d = landPos.Pos() - owner->navPos.Pos();
  // A landing point practically on his own spot gives no direction, so the old facing stays. An
  // offset of (3, 0, 4) has a squared length of 25 and gives (0.6, 0, 0.8).
  if (Dot(d, d) > 1e-8f) faceDir = Normalized(d);
  jumpPrepareState->SetActive(true);
  owner->SetMoveAnimate(false);
  owner->PlayAnimation("Ground_Pound_Jump");
  return true;
}

void GroundPoundComponent::GroundPoundJump() {
  // The settings count as true only with both sound names and a solver, so the solver dereferenced
  // below is not null. Prepare must still be on, because the clip's event may come after something
  // else has taken the unit over.
  if (!settings || !jumpComponent || !jumpPrepareState->IsActive()) return;
  const Ref<Agent> owner = agent();
  jumpComponent->PerformJump(landPos, *settings.jumpSolver);
  landedHandler = jumpComponent->OnLanded.Add(this, [this] { OnLand(); });
  updateHandler = jumpComponent->jumpingState->OnUpdate.Add(this, [this] { OnJumpUpdate(); });
  deactivateHandler =
      jumpComponent->jumpingState->OnDeactivate.Add(this, [this] { JumpDeactivate(); });
  owner->SetMoveAnimate(false);
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (prefabs && prefabs->jumpTrail) {
    Ref<Transform> parent;
    if (owner->faction) {
      if (const Ref<Island> island = owner->faction->island()) parent = island->runContainer;
    }
    trail = Instantiate(prefabs->jumpTrail, owner->transform->Position(), Quat(), parent);
  }
  SoundWrapper::PostEvent(settings.soundLaunchID, sceneObject);
}

void GroundPoundComponent::OnJumpUpdate() {
  agent()->LookInDirection(faceDir, 720, 0);
  if (trail) trail->transform->SetPosition(transform->TransformPoint(Vec3(0, kTrailHeight, 0)));
}

// The jump ends inside JumpComponent::Land, before OnLanded is raised, so on a landing onComplete
// goes out ahead of the blow. Listeners must not take it for the end of the whole pound.
void GroundPoundComponent::JumpDeactivate() {
  trail = {};
  onComplete();
}

void GroundPoundComponent::OnLand() {
  const Ref<Agent> owner = agent();
  jumpComponent->OnLanded.Remove(landedHandler);
  jumpComponent->jumpingState->OnUpdate.Remove(updateHandler);
  jumpComponent->jumpingState->OnDeactivate.Remove(deactivateHandler);
  const Vec3 forward = owner->transform->Forward();
  owner->PlayAnimation("Ground_Pound_Attack");
  if (owner->animator) owner->animator->Advance(0);
  // JumpComponent::Land has just switched move animation on again; it has to go off here or it
  // would compete with the attack clip. Update restores it when the clip is over.
  owner->SetMoveAnimate(false);
  SoundWrapper::PostEvent(settings.soundLandID, sceneObject);
  poundAttackState->SetActive(true);
  if (settings.explosionDefinition)
    ExplosionHelpers::CreateExplosion(landPos.Pos(), landPos.GetNormal(), forward,
                                      settings.explosionDefinition, sceneObject, owner);
}

void GroundPoundComponent::Update() {
  const Ref<Agent> owner = agent();
  if (!owner || !groundPoundState) return;
  if (poundAttackState->IsActive() && owner->AnimationTime() >= 1) {
    if (owner->brain) owner->brain->brainState->SetActive(true);
    owner->SetMoveAnimate(true);
  }
  if (groundPoundState->IsActive()) owner->LookInDirection(faceDir, 720, 0);
}

void GroundPoundComponent::ModifyAttack(Attack& attack) {
  if (groundPoundState && groundPoundState->IsActive()) attack.ignore = true;
}

}  // namespace skerwind
