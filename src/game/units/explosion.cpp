/*
 * Turns an explosion's definition into blows on the agents around it, then a particle effect, a
 * sound and a camera shake. The CreateExplosion overloads differ only in how the place is given
 * and all end in CreateExplosionInternal. That gathers the agents, asks CanAffectAgent separately
 * about damage and about knockback, and hands each agent in the area one Attack. RagdollLaunch
 * stands apart and throws a single agent.
 */
#include "game/units/explosion.h"

#include <cmath>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/abilities/invulnerable_ability.h"
#include "game/render/effects/reusable_effect.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/ragdoller.h"
#include "game/world/camera/camera_motion.h"

namespace skerwind {

DECLARE(ExplosionDef) {
  FIELDS(source, damage, damageRadius, maxDamagedAgents, maxKnockback, knockbackRadius,
         normalizedKnockbackFalloff, maxLaunch, normalizedLaunchFalloff, maxStun,
         normalizedStunFalloff, friendlyDamage, friendlyKnockback, angleOfEffect, minorRadius,
         explosionParticle, soundAudioID, soundAudioAttackID, cameraShake);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"soundAudioID"});
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}},
                     {"soundAudioAttackID"});
}

namespace ExplosionHelpers {

void CreateExplosion(const Ref<Transform>& at, const Ref<ExplosionDef>& def,
                     const Ref<Agent>& instigator) {
  if (!at) return;
  // The empty NavPos makes the effect play at the plain position, aligned with the blast's
  // direction.
  CreateExplosionInternal(at->Position(), at->Up(), at->Forward(), NavPos(), def, at->sceneObject,
                          instigator);
}

void CreateExplosion(Vec3 pos, Vec3 up, Vec3 forward, const Ref<ExplosionDef>& def,
                     const Ref<SceneObject>& audioSource, const Ref<Agent>& instigator) {
  CreateExplosionInternal(pos, up, forward, NavPos(), def, audioSource, instigator);
}

void CreateExplosion(const NavPos& navPos, Vec3 forward, const Ref<ExplosionDef>& def,
                     const Ref<SceneObject>& audioSource, const Ref<Agent>& instigator) {
  CreateExplosionInternal(navPos.WPos(), navPos.GetNormal(), forward, navPos, def, audioSource,
                          instigator);
}

void CreateExplosionInternal(Vec3 pos, Vec3 normal, Vec3 forward, const NavPos& navPos,
                             const Ref<ExplosionDef>& def, const Ref<SceneObject>& audioSource,
                             const Ref<Agent>& instigator) {
  if (!def) return;
  forward = Normalized(forward);
  const Ref<Squad> killerSquad = instigator ? instigator->squad : Ref<Squad>();

  float queryRadius = std::max(def->damageRadius, def->knockbackRadius);
  Ref<Faction> searched;
  // The search narrows to the enemy side only if the definition touches no friends; otherwise
  // `searched` stays empty.
  if (instigator && !def->affectsFriendlyUnits() && instigator->faction)
    searched = instigator->faction->enemy;

  const bool cone = def->angleOfEffect < 180;
  Vec3 apex = pos;
  if (cone && def->minorRadius > 0) {
    // angleOfEffect is measured from the axis to the cone's edge. Moving the apex back makes the
    // cone just enclose a ball of minorRadius around `pos`: at 30 degrees and 0.5, back is 0.5 /
    // 0.5 = 1. The query radius grows by as much, or agents at the far end would be missed.
    const float back = def->minorRadius / std::sin(def->angleOfEffect / kRad2Deg);
    apex = pos - forward * back;
    queryRadius += back;
  }

  // The blows below may set off more explosions (a bomb knocked from a thrower's hand), which query
  // again: walk a copy of the shared list.
  const std::vector<Ref<Agent>> reached =
      AgentEnumerators::GetStaticListRadiusSorted(apex, queryRadius, searched);
  // Spent in list order, by damaged agents only. With a limit of 2, a third agent takes no damage
  // but can still be knocked back.
  int damageLeft = def->maxDamagedAgents;
  for (const Ref<Agent>& agent : reached) {
    if (!agent) continue;
    const Vec3 chest = agent->ChestPos();
    const float distance = Length(chest - pos);
    // An agent outside the cone is still hit if it is within minorRadius of the centre.
    if (cone && Angle(chest - apex, forward) > def->angleOfEffect && distance > def->minorRadius)
      continue;
    // A chest exactly at the centre has no direction, so up stands in and the division by zero is
    // avoided.
    const Vec3 direction = distance > 0 ? (chest - pos) / distance : kUp;
    const Vec3 hitPoint = chest - direction * agent->Radius();

    float damage = 0;
    if (damageLeft >= 1 &&
        CanAffectAgent(def->damageRadius, distance, agent, instigator, def->friendlyDamage)) {
      damage = def->damage;
      --damageLeft;
    }

    // The stun of 1 holds for agents the knockback doesn't touch; for the others the falloff below
    // replaces it.
    float knockback = 0, launch = 0, stun = 1.0f;
    if (def->knockbackRadius > 0 &&
        CanAffectAgent(def->knockbackRadius, distance, agent, instigator, def->friendlyKnockback)) {
      const float t = distance / def->knockbackRadius;
      // Ranges from 0.9625 to 1.0375 for random values from 0 to 1. Drawn once per agent, so
      // knockback and launch vary together.
      const float jitter = (Random::Value() - 0.5f) * 0.075f + 1;
      if (def->maxKnockback > 0)
        knockback = jitter * def->maxKnockback * def->normalizedKnockbackFalloff.Evaluate(t);
      if (def->maxLaunch > 0)
        launch = jitter * def->maxLaunch * def->normalizedLaunchFalloff.Evaluate(t);
      stun = def->maxStun > 0 ? def->maxStun * def->normalizedStunFalloff.Evaluate(t) : 0;
    }

    // The push runs from the apex, not from `pos`, so a cone's victims fan out along its spread.
    Attack attack(damage, knockback, launch, chest - apex, hitPoint, instigator, killerSquad,
                  def->soundAudioAttackID);
    attack.stun() = stun;
    agent->DealDamage(attack);
  }

  if (const Ref<ReusableParticle> effect = def->explosionParticle) {
    if (navPos.Valid())
      effect->PlayAt(navPos, LookRotation(navPos.GetNormal(), forward), Vec3(1));
    else
      effect->PlayAt(pos, LookRotation(forward, normal), Vec3(1));
  }
  if (!def->soundAudioID.empty()) SoundWrapper::PostEvent(def->soundAudioID, audioSource);
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance())
    shaker->ShakeOnce(def->cameraShake);
}

bool CanAffectAgent(float radius, float distance, const Ref<Agent>& target,
                    const Ref<Agent>& instigator, ExplosionDef::FriendlyFire rule) {
  using FriendlyFire = ExplosionDef::FriendlyFire;
  if (!instigator) return true;
  // The edge counts as outside: with a radius of 2, a distance of exactly 2 is refused.
  if (!(distance < radius)) return false;
  if (target->faction != instigator->faction) return true;
  switch (rule) {
    case FriendlyFire::None:
      return false;
    case FriendlyFire::FriendlySquads:
      // Spares the instigator along with its squad mates, while the side's other squads are hit.
      return target->squad != instigator->squad;
    case FriendlyFire::OwnSquad:
      return target != instigator;
    case FriendlyFire::All:
      return true;
  }
  return false;
}

void RagdollLaunch(const Ref<Agent>& target, float force, Vec3 direction) {
  // Weak pushes don't launch at all. From 2 up, the force multiplies `direction` as given, so a
  // vector that isn't of unit length changes the throw.
  if (force < 2) return;
  // A player's squad whose invulnerability runs keeps its feet.
  if (InvulnerableAbility::Protects(*target)) return;
  if (const Ref<Ragdoller> ragdoller = target->GetComponent<Ragdoller>())
    ragdoller->Launch(direction * force);
}

}  // namespace ExplosionHelpers
}  // namespace skerwind
