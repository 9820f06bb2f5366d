/*
 * Carries out a plunge ordered from outside: a timed run, a crouch, a leap and an explosion on
 * landing. DoPlungeAttack stores the order and starts RunStep, which in time plays the crouch clip
 * that leads to PlungeJump; JumpComponent then flies the unit and calls back into OnJumpUpdate and
 * OnLand. Late in the flight SearchForTarget and FaceTarget turn the unit toward an enemy near the
 * landing point, sharing faceDirection and target. AttackUpdate hands the unit on when the blow's
 * clip is done.
 */
#include "game/units/melee/plunge_attack_component.h"

#include "game/squads/player/english_squad.h"

#include "game/heroes/hero_voice.h"

#include "game/heroes/hero_definition.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/combat_audio.h"
#include "game/units/explosion.h"
#include "game/units/melee/jump_component.h"
#include "game/units/swordsman.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Jump"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Land"}};
}  // namespace

namespace skerwind {

DECLARE(PlungeAttackComponent) {
  FIELDS(attackForwardPosition, attackTargetingTime, attackAnimId, plungeJumpId);
  OPERATIONS(PlungeJump);
}

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 5;
constexpr float kTrailHeight = 0.3f;

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

/// A trail that follows a leaping unit, under the island's run container when there is one.
Ref<SceneObject> MakeTrail(const Ref<Agent>& owner) {
  // Gives back nothing when there is no trail prefab, which is why UpdateTrail tests the trail
  // before moving it.
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (!prefabs || !prefabs->jumpTrail) return {};
  Ref<Transform> parent;
  if (owner->faction) {
    if (const Ref<Island> island = owner->faction->island()) parent = island->runContainer;
  }
  return Instantiate(prefabs->jumpTrail, owner->transform->Position(), Quat(), parent);
}

}  // namespace

void PlungeAttackComponent::Setup() {
  const Ref<Agent> owner = agent();
  plungeState = AgentState::Create("Plunge", owner->exclusives, {.exclusive = true});
  plungeRunState = AgentState::Create("Run", plungeState, {.exclusive = true});
  plungePrepareState = AgentState::Create("Prepare", plungeState, {.exclusive = true});
  plungeAttackState = AgentState::Create("Attack", plungeState, {.exclusive = true});
  plungeRunState->OnUpdate.Add(this, [this] { RunStep(); });
  plungeAttackState->OnUpdate.Add(this, [this] { AttackUpdate(); });
  // Prepare and Attack switch move animation off while they are on. Run is left out, since the
  // unit is walking then and needs it.
  for (const Shared<AgentState>& state : {plungePrepareState, plungeAttackState})
    state->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  plungeState->OnChange.Add(this, [this](bool on) { SetEnabled(on); });
  SetEnabled(false);
  // The jump is looked up but not added, so the unit must already carry one for PlungeJump to
  // leap.
  jumpComponent = GetComponent<JumpComponent>();
}

// Takes the order for a unit that is alive and grounded and ignores it otherwise. The solver is
// kept as a bare pointer until the leap, so it must outlive the run and the crouch. The first
// argument is not used.
void PlungeAttackComponent::DoPlungeAttack(Vec3, const NavPos& land, Vec3 face,
                                           IProjectileSolver* solver,
                                           const Ref<ExplosionDef>& explosion,
                                           const std::string& sound, float runTime) {
  const Ref<Agent> owner = agent();
  if (!owner->IsAliveAndGrounded()) return;
  timer = runTime;
  landPos = land;
  attackExplosion = explosion;
  jumpSound = sound;
  jumpSolver = solver;
  const Vec3 flat = Flat(face);
  // A face direction with almost no horizontal part gives way to where the unit is looking: (0.05,
  // 1, 0.05) flattens to a squared length of 0.005, under 0.01. One of (3, 0, 4) becomes (0.6, 0,
  // 0.8).
  faceDirection = Dot(flat, flat) < 0.01f ? owner->LookDir() : Normalized(flat);
  // Forgets the last plunge's victim; FaceTarget would otherwise turn toward it when the new
  // search finds nobody.
  target = {};
  plungeState->SetActive(true);
  plungeRunState->SetActive(true);
}

// Acts only between the start and the end of Plunge, because the component is enabled just for
// that span, and leaves a dead or airborne unit alone.
void PlungeAttackComponent::CancelAttack() {
  if (!IsEnabled()) return;
  if (const Ref<Agent> owner = agent(); owner && owner->brain && owner->IsAliveAndGrounded())
    owner->brain->brainState->SetActive(true);
}

void PlungeAttackComponent::ModifyAttack(Attack& attack) {
  if (plungeState && plungeState->IsActive()) attack.ignore = true;
}

void PlungeAttackComponent::RunStep() {
  const Ref<Agent> owner = agent();
  const Vec3 d = landPos.WPos() - owner->navPos.Pos();
  // The run ends by time, not by arrival. The unit crouches wherever it has got to, and the leap
  // covers the rest of the way.
  if (plungeRunState->TimeSinceActivation() > timer) {
    plungePrepareState->SetActive(true);
    owner->PlayAnimation(plungeJumpId, [this] { PlungeJump(); });
    owner->SetDirection(d);
    // Leaving here keeps the step that starts the crouch from also setting a walking direction.
    return;
  }
  const Vec3 cliff = owner->navPos.GetCliffVector();
  // Slows the run as it heads along the cliff vector: a dot product of 0.4 leaves 0.6 of the step,
  // 1 or more stops it, and a negative one leaves it whole.
  owner->walkDir = d * (1 - std::clamp(Dot(cliff, d), 0.0f, 1.0f));
  owner->LookInDirection(d, kTurnSpeed, kTurnThreshold);
}

void PlungeAttackComponent::PlungeJump() {
  const Ref<Agent> owner = agent();
  if (!jumpComponent || !jumpSolver || !plungePrepareState->IsActive()) return;
  jumpComponent->PerformJump(landPos, *jumpSolver);
  // Takes off the hooks of an earlier plunge that never landed; with both sets on the jump, one
  // landing would set off two blows.
  Unsubscribe();
  landedHandler = jumpComponent->OnLanded.Add(this, [this] { OnLand(); });
  updateHandler = jumpComponent->jumpingState->OnUpdate.Add(this, [this] { OnJumpUpdate(); });
  deactivateHandler =
      jumpComponent->jumpingState->OnDeactivate.Add(this, [this] { JumpDeactivate(); });
  trail = MakeTrail(owner);
  CombatAudio::Request(jumpSound, sceneObject);
  UpdateTrail();
}

void PlungeAttackComponent::Unsubscribe() {
  if (!jumpComponent) return;
  jumpComponent->OnLanded.Remove(landedHandler);
  jumpComponent->jumpingState->OnUpdate.Remove(updateHandler);
  jumpComponent->jumpingState->OnDeactivate.Remove(deactivateHandler);
}

void PlungeAttackComponent::OnJumpUpdate() {
  UpdateTrail();
  // Aiming is confined to the last stretch of the flight. With a window of 0.2, a flight of 0.5
  // keeps its first heading for 0.3 and only then looks for an enemy.
  if (jumpComponent->GetTimeToLanding() < attackTargetingTime) {
    SearchForTarget();
    FaceTarget();
  }
}

void PlungeAttackComponent::UpdateTrail() {
  if (trail) trail->transform->SetPosition(transform->TransformPoint(Vec3(0, kTrailHeight, 0)));
}

// The trail is let go at the jump's end and not in OnLand, so a flight that is broken off drops it
// too.
void PlungeAttackComponent::JumpDeactivate() { trail = {}; }

void PlungeAttackComponent::SearchForTarget() {
  // The explosion supplies the search radius. Without one the given facing stands, and OnLand sets
  // off no blow.
  if (!attackExplosion) return;
  const Ref<Agent> owner = agent();
  const Vec3 p = landPos.WPos();
  const Ref<Faction> enemy = owner->faction ? owner->faction->enemy : Ref<Faction>();
  if (!enemy) return;
  float best = 0;
  Ref<Agent> chosen;
  for (const Ref<Agent>& candidate :
       AgentEnumerators::GetStaticListRadius(p, attackExplosion->damageRadius, enemy)) {
    if (!candidate) continue;
    // The score is the cosine of the angle between the facing and the candidate as seen from the
    // landing point, so direction decides and distance does not. Facing (0, 0, 1), an enemy offset
    // by (0.3, 0, 0.4) scores 0.8 and loses to one at (0.1, 0, 1) with about 0.995. Enemies to the
    // side or behind score zero or less and are passed over.
    const float score = Dot(faceDirection, Normalized(Flat(candidate->ChestPos() - p)));
    if (score > 0 && score > best) {
      best = score;
      chosen = candidate;
    }
  }
  // An empty search keeps the target found on an earlier update, so the unit does not lose its aim
  // when an enemy steps out of the radius.
  if (chosen) target = chosen;
}

void PlungeAttackComponent::FaceTarget() {
  // Guards the division below, where the window's length is the divisor.
  if (attackTargetingTime <= 0) return;
  const Ref<Agent> owner = agent();
  if (target) {
    const Vec3 flat = Flat(target->transform->Position() - owner->transform->Position());
    // Directly above the target there is no horizontal direction, so the last one is kept. The
    // result also steers the next update's search, which scores candidates against it.
    if (Dot(flat, flat) > 1e-8f) faceDirection = Normalized(flat);
  }
  // Spreads a turn of 225 over the aiming window whatever its length: a window of 0.25 gives a
  // rate of 900, one of 0.5 a rate of 450.
  owner->LookInDirection(faceDirection, 225 / attackTargetingTime, kTurnThreshold);
  owner->ApplyLook();
}

void PlungeAttackComponent::OnLand() {
  const Ref<Agent> owner = agent();
  CancelAttack();
  jumpComponent->OnLanded.Remove(landedHandler);
  // A hero lands with his own voice.
  std::string landSound = soundLandID;
  if (const Ref<EnglishSquad> own = enSquad(); own && own->HeroAgent() == owner) {
    if (own->hero && own->hero->voice) landSound = own->hero->voice->plungeLandSound.Name();
  }
  const Vec3 forward = owner->transform->Forward();
  // Measured after JumpComponent::Land has placed and levelled the unit, so the blow falls ahead
  // of where it really stands, not ahead of its last point in the air.
  const Vec3 blowPoint = owner->transform->Position() + forward * attackForwardPosition;
  owner->PlayAnimation(attackAnimId);
  if (owner->animator) owner->animator->Advance(0);
  // Land has just turned move animation on, so it is turned off again for the attack clip.
  owner->SetMoveAnimate(false);
  if (const Ref<DustParticles> dust = DustParticles::Instance()) {
    dust->SpawnParticles(owner->transform->Position(), Vec3(0, 1, 0));
    dust->SpawnParticles(owner->transform->Position());
  }
  plungeAttackState->SetActive(true);
  jumpComponent->jumpingState->OnUpdate.Remove(updateHandler);
  jumpComponent->jumpingState->OnDeactivate.Remove(deactivateHandler);
  CombatAudio::Request(landSound, sceneObject);
  if (attackExplosion)
    ExplosionHelpers::CreateExplosion(blowPoint, landPos.GetNormal(), forward, attackExplosion,
                                      sceneObject, owner);
  // Raised last, so listeners find the attack state on and the explosion already made.
  OnLanded();
}

void PlungeAttackComponent::AttackUpdate() {
  const Ref<Agent> owner = agent();
  if (!owner->AnimationDone()) return;
  const Ref<Swordsman> swordsman = owner->brain.As<Swordsman>();
  // A pursuit that begins here takes the unit over, and switching the brain on afterwards would
  // undo it. A unit whose brain is no Swordsman goes straight back to its brain.
  if (swordsman && swordsman->MaybePursue()) return;
  if (owner->brain) owner->brain->brainState->SetActive(true);
}

}  // namespace skerwind
