/*
 * Drives a melee unit through four exclusive states, idle, pursuing, attacking and recovering,
 * with stamina deciding how long it may go on striking. Idling turns to pursuit when an enemy
 * comes near, and pursuit tries to start a stroke on each update. The attack clip's event then
 * calls Hit, which deals the damage, and the end of the clip leads back to pursuit, or to recovery
 * once stamina is below zero. Attack, Hit and the end of the attack state share the target field,
 * which is set only while a stroke has yet to land.
 */
#include "game/units/melee/tank_brain.h"

#include <cmath>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/math/extra_math.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/shield.h"
#include "game/units/swordsman.h"
#include "game/world/camera/camera_motion.h"

// The sounds named in the header are the swordsman's, and declared beside him.

namespace skerwind {

DECLARE(TankBrain) {
  FIELDS(damage, knockback, swingSound, swordSound, chargeSound, attackStaminaCost);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"swingSound", "chargeSound"});
  // The sword sound is a stem rather than a whole name, so it is marked with the endings under
  // which its sounds are required.
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}}, {"swordSound"});
  OPERATIONS(Hit);
}

namespace {

constexpr float kTurnSpeed = 720;
constexpr float kTurnThreshold = 20;
constexpr float kStaminaRegain = 0.2f;  ///< A second, while idling or pursuing.

using ExtraMath::RemapValue;

}  // namespace

void TankBrain::Setup() {
  Brain::Setup();
  const Ref<Agent> owner = agent();
  owner->dangerous = true;
  const StateOptions inactive{.exclusive = true};
  idle = AgentState::Create("Idle", brainState, inactive);
  pursuing = AgentState::Create("Pursuing", brainState, inactive);
  attack = AgentState::Create("Attacking", brainState, inactive);
  recover = AgentState::Create("Recovering", brainState, inactive);
  brainState->OnChange.Add(this, [this](bool on) { agent()->SetDangerous(on); });
  brainState->OnEmpty.Add(this, [this] { idle->SetActive(true); });
  idle->OnUpdate.Add(this, [this] { IdleUpdate(); });
  pursuing->OnUpdate.Add(this, [this] { PursuingUpdate(); });
  recover->OnUpdate.Add(this, [this] { RecoverUpdate(); });
  attack->OnUpdate.Add(this, [this] { StrokeUpdate(); });
  // However the stroke ends, the target is dropped, so a late clip event finds nobody in Hit.
  attack->OnDeactivate.Add(this, [this] { target = {}; });
  attack->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  idle->SetActive(true);
}

void TankBrain::IdleUpdate() {
  const Ref<Agent> owner = agent();
  stamina = MoveTowards(stamina, 1.0f, kStaminaRegain * Time::Delta());
  // Looking for an enemy or another action waits for this beat, while stamina and the standing
  // order are served on every update that stays idle.
  if (owner->beats->Hz2()) {
    if (owner->enemyDist < kPursueDistance) {
      pursuing->SetActive(true);
      return;
    }
    if (MaybeAct()) return;
  }
  order->ApplyOrder();
}

void TankBrain::PursuingUpdate() {
  const Ref<Agent> owner = agent();
  stamina = MoveTowards(stamina, 1.0f, kStaminaRegain * Time::Delta());
  owner->walkDir = owner->enemyDir;
  owner->LookInDirection(owner->enemyDir, kTurnSpeed, kTurnThreshold);
  const Ref<Agent> enemy = owner->EnemyAgent();
  if (enemy && Attack(enemy)) return;
  // The gap between the two distances stops flicker: an enemy at 2.5 neither starts a pursuit nor
  // ends one.
  if (owner->enemyDist > kGiveUpDistance) idle->SetActive(true);
}

bool TankBrain::Attack(const Ref<Agent>& targetAgent) {
  const Ref<Agent> owner = agent();
  if (!targetAgent || !owner->body->hoppingNow) return false;
  if (OutOfReach(*targetAgent)) return false;
  // The argument is a reference and might be the target field itself, so a copy holds the victim
  // through the change of state.
  const Ref<Agent> victim = targetAgent;
  attack->SetActive(true);
  target = victim;
  owner->PlayAnimation("Attack");
  SoundWrapper::PostEvent(swingSound);
  OfferParry(victim);
  return true;
}

void TankBrain::StrokeUpdate() {
  const Ref<Agent> owner = agent();
  if (owner->AnimationDone()) {
    // With a cost of 0.3 and no regain between strokes, stamina goes 1, 0.7, 0.4, 0.1, -0.2, so
    // the fourth stroke leads to recovery.
    stamina -= attackStaminaCost;
    (stamina < 0 ? recover : pursuing)->SetActive(true);
    return;
  }
  CloseOn(target);
}

void TankBrain::RecoverUpdate() {
  const Ref<Agent> owner = agent();
  owner->LookInDirection(owner->enemyDir, kTurnSpeed, kTurnThreshold);
  // Pushes the walk away from the enemy, at full strength at distance 0.2 and fading to nothing at
  // the radius plus 0.3. For a radius of 0.3, a distance of 0.4 gives half.
  owner->walkDir -=
      owner->enemyDir * RemapValue(owner->enemyDist, 0.2f, owner->Radius() + 0.3f, 1, 0);
  if (recover->TimeSinceActivation() > kRecoverSeconds) {
    stamina = 1;
    (owner->enemyDist < kPursueDistance ? pursuing : idle)->SetActive(true);
  }
}

void TankBrain::Hit() {
  if (target && attack->IsActive()) {
    // Reach is tested again because the victim may have moved since the stroke began; a negative
    // shortfall means that it is still in reach.
    if (StrokeShortfall(*target) < 0) {
      skerwind::Attack blow = GetAttack(target);
      target->DealDamage(blow);
      if (const Ref<CameraShaker> shaker = CameraShaker::Instance())
        shaker->ShakeOnce(0.05f * blow.damage());
    }
  }
  // Cleared on a miss too, so one stroke can't land twice.
  target = {};
}

skerwind::Attack TankBrain::GetAttack(Ref<Agent> victim) {
  const Ref<Agent> owner = agent();
  const Vec3 dir = Normalized(victim->transform->Position() - owner->transform->Position());
  return skerwind::Attack(damage, knockback, 0, dir,
                          (victim->WChestPos() + owner->WChestPos()) * 0.5f, Ref<Component>(this),
                          squad(), swordSound);
}

}  // namespace skerwind
