/*
 * Runs a swordsman's leap at an enemy, from the decision to the blow on landing. Both ways in,
 * MaybeAct and PursuitStart, pass CanJumpAttack and meet in Attack, which starts the crouch.
 * PrepareUpdate follows the enemy while the crouch lasts, PlungeJump fixes the landing point and
 * takes off through LeapHooks, OnLand deals the blows, and AttackUpdate ends the attack when the
 * clip is done. The target and landPos fields carry the choice between these steps, and the states
 * made by LeapHooks::SetUp decide which step may run.
 */
#include "game/units/melee/jump_attack.h"

#include <algorithm>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/transform.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/combat_audio.h"
#include "game/units/melee/jump_component.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/swordsman.h"
#include "game/world/camera/camera_motion.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Jump"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Land"}};
}  // namespace

namespace skerwind {

DECLARE(JumpAttack) {
  FIELDS(soundLaunchID, soundLandHitID, soundLandMissID, attackSettings, attackAnimId,
         plungeJumpId);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound},
                     {"soundLaunchID", "soundLandHitID", "soundLandMissID"});
  OPERATIONS(PlungeJump);
}

namespace {

constexpr float kFreshPrepare = 0.1f;  ///< A squadmate's leap younger than this takes the enemy.

}  // namespace

void JumpAttack::Setup() {
  const Ref<Agent> owner = agent();
  jumpComponent = LeapHooks::SetUp(*this, leapStates, [this] { AttackUpdate(); });
  leapStates.prepare->OnUpdate.Add(this, [this] { PrepareUpdate(); });
  leapStates.plunge->OnUpdate.Add(this, [this] { agent()->enemyMovability = 0.1f; });
  swordsman = owner->brain.As<Swordsman>();
  if (swordsman) swordsman->pursuing->OnActivate.Add(this, [this] { PursuitStart(); });
}

bool JumpAttack::MaybeAct(Brain&) { return MaybeAttack(agent()->EnemyAgent()); }

bool JumpAttack::MaybeAttack(const Ref<Agent>& possibleTarget) {
  if (!CanJumpAttack(possibleTarget)) return false;
  Attack(possibleTarget);
  return true;
}

bool JumpAttack::CanJumpAttack(const Ref<Agent>& possibleTarget) {
  if (!possibleTarget) return false;
  const Ref<Agent> owner = agent();
  const Vec3 d = possibleTarget->transform->Position() - owner->transform->Position();
  // Too close is refused as well as too far: squared distances are compared, so anything under
  // 0.32 away (0.1024 squared) gets no leap.
  if (Dot(d, d) < kMinDistance * kMinDistance) return false;
  if (!possibleTarget->navPos.Valid()) return false;
  // The wait counts from the end of the last plunge, not from its start. One that ended 1.5 ago
  // still blocks a new leap, since 1.5 is below the cooldown of 2.
  if (leapStates.plunge->TimeSinceDeactivation() < kCooldown || leapStates.plunge->IsActive())
    return false;
  return owner->enemyDist <= kDistance;
}

void JumpAttack::PursuitStart() {
  const Ref<Agent> owner = agent();
  const Ref<Agent> possibleTarget =
      swordsman && swordsman->target ? swordsman->target : owner->EnemyAgent();
  if (!CanJumpAttack(possibleTarget)) return;
  // Spreads a charging squad's leaps over time. A squadmate that crouched for the same enemy 0.05
  // ago holds this unit back, one that did so 0.2 ago does not. MaybeAttack makes no such check,
  // so a leap begun as a brain action ignores the squad.
  if (const Ref<Squad> own = squad()) {
    for (size_t i = 0; i < own->livingAgents.size(); ++i) {
      const Ref<Agent> member = own->livingAgents[i];
      const Ref<JumpAttack> other = member ? member->GetComponent<JumpAttack>() : Ref<JumpAttack>();
      // A member that has just crouched for this enemy, or is already in the air at it (its
      // "Prepare" then reads as no time at all), leaves the leap to itself.
      if (other && other->target == possibleTarget &&
          other->leapStates.prepare->TimeSinceActivation() < kFreshPrepare)
        return;
    }
  }
  Attack(possibleTarget);
}

void JumpAttack::Attack(const Ref<Agent>& possibleTarget) {
  const Ref<Agent> owner = agent();
  const Ref<Agent> victim = possibleTarget;
  landPos = victim->navPos;
  target = victim;
  if (victim->rangeWorry) victim->rangeWorry->PoseThreat(*this);
  // Prepare goes on before the clip is played, because PlungeJump, which the clip is given to
  // call, refuses to leap without it.
  leapStates.prepare->SetActive(true);
  owner->PlayAnimation(plungeJumpId, [this] { PlungeJump(); });
  owner->SetDirection(landPos.Pos() - owner->navPos.Pos());
}

void JumpAttack::CancelAttack() {
  if (!IsEnabled()) return;
  if (const Ref<Agent> owner = agent(); owner && owner->brain && owner->IsAliveAndGrounded())
    owner->brain->brainState->SetActive(true);
}

void JumpAttack::PrepareUpdate() {
  const Ref<Agent> owner = agent();
  if (const Ref<Agent> enemy = owner->EnemyAgent(); enemy && owner->enemyDist < kDistance)
    target = enemy;
  if (!target || !target->navPos.Valid()) return;
  const Vec3 d = target->wPos - owner->wPos;
  // The landing point follows the target only while it is within reach. At 1.5 away the squared
  // distance of 2.25 is under 2.56 and landPos moves along; at 1.7 it is 2.89, and landPos stays
  // at the last point taken in range.
  if (Dot(d, d) < kSqDistance) {
    landPos = target->navPos;
    if (target->rangeWorry) target->rangeWorry->PoseThreat(*this);
  }
}

void JumpAttack::PlungeJump() {
  const Ref<Agent> owner = agent();
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  IProjectileSolver* solver = prefabs ? prefabs->disembarkProjectileSolver.Get() : nullptr;
  // Only a unit still crouching leaps; a stun or a blow may have taken the clip over.
  if (!solver || !leapStates.prepare->IsActive() || !landPos.Valid()) return;
  const Vec3 toLand = landPos.Pos() - owner->navPos.Pos();
  // Averages the facing kept from the previous leap with the new direction. The field starts at
  // zero, so the first leap takes the new direction alone; after a leap along (1, 0, 0), one
  // toward (0, 0, 1) gives about (0.71, 0, 0.71).
  faceDirection = Normalized(faceDirection + Normalized(toLand));
  const Vec3 own = owner->navPos.WPos();
  const Vec3 pull = own - landPos.WPos();
  const float pullLength = Length(pull);
  // Draws the landing point back toward the leaper by its own radius, so that it comes down in
  // front of the victim and not on top of it. With 1.2 between them and a radius of 0.2 it lands
  // 1.0 away. The min keeps a shorter leap from being pulled past the leaper's own spot, and the
  // length test avoids dividing by zero.
  if (pullLength > 1e-6f)
    landPos.SetWPos(landPos.WPos() + pull * (std::min(pullLength, owner->Radius()) / pullLength));
  leap.Leap(*this, *jumpComponent, landPos, *solver, [this] { OnLand(); }, soundLaunchID);
}

void JumpAttack::OnLand() {
  const Ref<Agent> owner = agent();
  CancelAttack();
  leap.Landed(*jumpComponent);
  const Vec3 centre = owner->ChestPos() + owner->transform->Forward() * 0.1f;
  owner->PlayAnimation(attackAnimId);
  if (owner->animator) owner->animator->Advance(0);
  leapStates.attack->SetActive(true);
  const float mass = owner->Mass();
  const Ref<CloseCombatBrain> brain = GetComponent<CloseCombatBrain>();
  const Ref<Faction> enemy = owner->faction ? owner->faction->enemy : Ref<Faction>();
  // The blows may set off more, which would refill the shared list: walk a copy.
  std::vector<Ref<Agent>> struck;
  if (enemy) struck = AgentEnumerators::GetStaticListRadiusSorted(centre, kBlowRadius, enemy);
  // Empty entries go first, so that front() below is a real agent and an empty list means a true
  // miss when the landing sound is chosen.
  std::erase_if(struck, [](const Ref<Agent>& a) { return !a; });
  if (!struck.empty() && brain) {
    // One attack, built for the first agent struck, serves the whole list. Its position and
    // direction are set anew for each victim, while the weakening at the foot of the loop carries
    // over to the next.
    skerwind::Attack blow = brain->GetAttack(struck.front());
    blow.settings = attackSettings;
    blow.monoAttacker = Ref<Component>(this);
    blow.soundPrefix.clear();
    for (const Ref<Agent>& victim : struck) {
      if (!victim) continue;
      blow.pos = (victim->WChestPos() + owner->WChestPos()) * 0.5f;
      // Mostly the leap's direction, bent a little toward where the victim stands. The sum is not
      // normalised: for unit directions its length runs from 1.3 for a victim straight ahead down
      // to 0.7 for one directly behind.
      blow.direction =
          faceDirection +
          Normalized(victim->transform->Position() - owner->transform->Position()) * 0.3f;
      victim->DealDamage(blow);
      blow.knockback() *= 0.65f;
      blow.stun() *= 0.8f;
      // Damage falls off fastest along the sorted list: a blow of 4 deals 4, then 1, then 0.25.
      // The order of the list therefore decides who is hurt most.
      blow.damage() *= 0.25f;
    }
  }
  CombatAudio::Request(struck.empty() ? soundLandMissID : soundLandHitID, sceneObject);
  target = {};
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance()) shaker->ShakeOnce(mass * 0.02f);
}

void JumpAttack::AttackUpdate() {
  const Ref<Agent> owner = agent();
  if (!owner->AnimationDone()) return;
  // Pursuit gets the first say. The brain is switched on only when no pursuit begins, otherwise it
  // would take the unit straight out of the new charge.
  if (swordsman && swordsman->MaybePursue()) return;
  if (owner->brain) owner->brain->brainState->SetActive(true);
}

Vec3 JumpAttack::GetPos(const Ref<Agent>&) { return agent()->wPos; }

Vec3 JumpAttack::GetThreatDir(const Ref<Agent>& victim) {
  return Normalized(agent()->wPos - victim->wPos);
}

// The result is a squared distance, so a leaper 0.5 away reads as 0.25. Compare it with squared
// ranges.
float JumpAttack::GetThreatDistance(const Ref<Agent>& victim) {
  const Vec3 d = agent()->wPos - victim->wPos;
  return Dot(d, d);
}

// Either state keeps the threat standing, so it holds through the landing blow as well as the
// crouch and the flight.
bool JumpAttack::GetTreatValid(const Ref<Agent>&) {
  return (jumpComponent && jumpComponent->InAir()) ||
         (leapStates.plunge && leapStates.plunge->IsActive());
}

}  // namespace skerwind
