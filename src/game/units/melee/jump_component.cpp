/*
 * Flies a unit along a projectile's path and puts it down on a navigation mesh, and holds the
 * set-up and hooks that leaping attacks share. PerformJump stores the landing point, launches the
 * motion and turns Jump on; JumpUpdate then moves the unit until the motion arrives, and Land
 * places it and ends the state before OnLanded is raised. LeapHooks wraps that sequence: SetUp
 * makes an attack's states once, Leap starts a jump and hooks it, and the attack calls Landed when
 * it comes down.
 */
#include "game/units/melee/jump_component.h"

#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/ranged/simple_projectile.h"

namespace skerwind {

DECLARE(JumpComponent) {}

// The constructor and destructor are defined here because the header only forward-declares
// SimpleProjectile, and a unique_ptr needs the full type to destroy it.
JumpComponent::JumpComponent() : jumpMotion(std::make_unique<SimpleProjectile>()) {}
JumpComponent::~JumpComponent() = default;

// The sign of the world's pull is kept: a y of -10 would give -30.
float JumpComponent::Gravity() { return Physics::kGravity.y * kGravityScale; }

void JumpComponent::Setup() {
  // Several attacks on one unit may share this component, and each sets it up. A second run would
  // replace jumpingState and strand the handlers already added to the old one.
  if (setup) return;
  setup = true;
  const Ref<Agent> owner = agent();
  jumpingState = AgentState::Create("Jump", owner->navigationState, {.exclusive = true});
  jumpingState->OnChange.Add(this, [this](bool on) {
    SetEnabled(on);
    if (const Ref<Agent> owner = agent()) owner->SetColliderInverse(on);
  });
  jumpingState->OnUpdate.Add(this, [this] { JumpUpdate(); });
  // OnChange reports changes only, so the idle start has to be set by hand.
  SetEnabled(false);
  auto& responders = owner->attackResponders;
  if (std::find(responders.begin(), responders.end(), this) == responders.end())
    responders.push_back(this);
}

void JumpComponent::StartFlight(Vec3 to, IProjectileSolver& solver) {
  const Ref<Agent> owner = agent();
  jumpMotion->Launch(owner->transform->Position(), to, Gravity(), solver);
}

void JumpComponent::PerformJump(const NavPos& target, IProjectileSolver& solver) {
  targetPos = target;
  const Ref<Agent> owner = agent();
  // A leap off the island's ground kicks up dust; one off a deck does not.
  if (owner->navPos.OnMain()) {
    if (const Ref<DustParticles> dust = DustParticles::Instance())
      dust->SpawnParticles(owner->transform->Position());
  }
  // In the air the unit travels with whatever carries the mesh it will land on.
  if (NavigationMesh* mesh = target.GetNavigationMesh())
    owner->transform->SetParent(mesh->transform->Parent(), Keep::WorldPose);
  // The flight aims at the point's world position at take-off. Land goes by targetPos instead, so
  // a mesh that moves meanwhile still receives the unit at the right spot.
  StartFlight(target.WPos(), solver);
  jumpingState->SetActive(true);
  owner->SetMoveAnimate(false);
}

void JumpComponent::PerformJump(const NavPos& target, Vec3 targetSpeed, IProjectileSolver& solver) {
  targetPos = target;
  const Ref<Agent> owner = agent();
  if (NavigationMesh* mesh = target.GetNavigationMesh())
    owner->transform->SetParent(mesh->transform->Parent(), Keep::WorldPose);
  // This first launch serves to measure the flight time. The target is then led by its speed over
  // that time and the flight is launched again: at a speed of (2, 0, 0) and a time of 0.5, the aim
  // shifts by 1 along x.
  StartFlight(target.WPos(), solver);
  NavPos led = target;
  led.MoveTo(led.Pos() + targetSpeed * jumpMotion->timeRemaining());
  StartFlight(led.WPos(), solver);
  jumpingState->SetActive(true);
  owner->SetMoveAnimate(false);
}

float JumpComponent::GetTimeToLanding() const { return jumpMotion->timeRemaining(); }

void JumpComponent::ModifyAttack(Attack& attack) {
  if (InAir()) attack.ignore = true;
}

void JumpComponent::JumpUpdate() {
  const Ref<Agent> owner = agent();
  jumpMotion->Update();
  owner->transform->SetPosition(jumpMotion->position());
  // wPos has to be moved along with the transform, since others read it in flight; JumpAttack's
  // answers about its threat are worked out from it.
  owner->wPos = jumpMotion->position();
  if (jumpMotion->hasArrived() && Land()) OnLanded();
}

bool JumpComponent::Land() {
  const Ref<Agent> owner = agent();
  if (owner->IsDead()) return false;
  owner->velocity = Vec3(0);
  owner->navPos = targetPos;
  owner->SetMoveAnimate(true);
  // This ends Jump, so handlers on its end run before those on OnLanded, and a listener to the
  // landing finds the unit already grounded.
  owner->groundedState->SetActive(true);
  const Vec3 forward = owner->transform->Forward();
  owner->SetDirection(forward);
  // Units stand as children of the mesh they walk on, at its local point.
  if (NavigationMesh* mesh = owner->navPos.GetNavigationMesh())
    owner->transform->SetParent(mesh->transform, Keep::WorldPose);
  // The point is local to the mesh, so this must follow the change of parent. It also drops
  // whatever small error the flight ended with.
  owner->transform->SetLocalPosition(owner->navPos.Pos());
  owner->wPos = owner->navPos.WPos();
  // Stands the unit upright while keeping its heading: a forward of (0.6, 0.8, 0) flattens to
  // (0.6, 0, 0) and becomes (1, 0, 0). One pointing straight up or down has no heading, and the
  // rotation is left alone.
  const Vec3 flat(forward.x, 0, forward.z);
  if (Dot(flat, flat) > 1e-6f)
    owner->transform->SetRotation(LookRotation(Normalized(flat), Vec3(0, 1, 0)));
  return true;
}

void LeapHooks::Leap(AgentComponent& self, JumpComponent& jump, const NavPos& at,
                     IProjectileSolver& solver, std::function<void()> onLand,
                     const std::string& launchSound) {
  const Ref<Agent> owner = self.agent();
  jump.PerformJump(at, solver);
  // An earlier leap that never landed still has its hooks on the jump. Without this they would run
  // beside the new ones, and one landing would strike twice.
  Landed(jump);
  landed = jump.OnLanded.Add(&self, std::move(onLand));
  const Ref<Transform> leaper = self.transform;
  // The handlers keep the address of this LeapHooks, so it must stay in place while they are
  // hooked, as a member of its attack does.
  flying = jump.jumpingState->OnUpdate.Add(&self, [this, leaper] { FollowWithTrail(*leaper); });
  ended = jump.jumpingState->OnDeactivate.Add(&self, [this] { trail = {}; });
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (prefabs && prefabs->jumpTrail) {
    Ref<Transform> parent;
    if (owner && owner->faction) {
      if (const Ref<Island> island = owner->faction->island()) parent = island->runContainer;
    }
    trail = Instantiate(prefabs->jumpTrail, owner ? owner->transform->Position() : Vec3(0), Quat(),
                        parent);
  }
  CombatAudio::Request(launchSound, self.sceneObject);
  // Raises the trail at once; it would otherwise sit at the leaper's feet until the first update
  // of the flight.
  FollowWithTrail(*leaper);
}

void LeapHooks::Landed(JumpComponent& jump) {
  jump.OnLanded.Remove(landed);
  jump.jumpingState->OnUpdate.Remove(flying);
  jump.jumpingState->OnDeactivate.Remove(ended);
}

Ref<JumpComponent> LeapHooks::SetUp(AgentComponent& self, States& states,
                                    std::function<void()> attackUpdate) {
  const Ref<Agent> owner = self.agent();
  states.plunge = AgentState::Create("Plunge", owner->exclusives, {.exclusive = true});
  states.prepare = AgentState::Create("Prepare", states.plunge, {.exclusive = true});
  states.attack = AgentState::Create("Attack", states.plunge, {.exclusive = true});
  // The handler holds a reference to `self`, so the attack must outlive the use of its states.
  states.plunge->OnChange.Add(&self, [&self](bool on) {
    self.agent()->SetMoveAnimateInverse(on);
    self.SetEnabled(on);
  });
  self.SetEnabled(false);
  states.attack->OnUpdate.Add(&self, std::move(attackUpdate));
  Ref<JumpComponent> jump = self.GetComponent<JumpComponent>();
  if (!jump) jump = self.sceneObject->AddComponent<JumpComponent>();
  jump->AgentComponent::Setup(owner);
  return jump;
}

void LeapHooks::FollowWithTrail(const Transform& leaper) {
  if (trail) trail->transform->SetPosition(leaper.TransformPoint(Vec3(0, kTrailHeight, 0)));
}

}  // namespace skerwind
