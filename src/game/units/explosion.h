#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;
class ReusableParticle;

/// What a bomb, a mine, a hammer or a plunge does to the units round the point where it goes off.
class ExplosionDef : public Asset {
 public:
  REFLECT(ExplosionDef, Asset);

  enum class ExplosionSource { Bomb, Plunge, Hammer, House, Other };
  /// Which of the instigator's own side it reaches.
  enum class FriendlyFire { None, FriendlySquads, OwnSquad, All };

  bool affectsFriendlyUnits() const {
    return friendlyDamage != FriendlyFire::None || friendlyKnockback != FriendlyFire::None;
  }

  ExplosionSource source = ExplosionSource::Other;
  float damage = 2;
  float damageRadius = 0.5f;
  int maxDamagedAgents = 4;
  float maxKnockback = 10;
  float knockbackRadius = 2;  ///< Of knockback, launch and the stun that falls off.
  Curve normalizedKnockbackFalloff = Curve::Linear(0, 1, 1, 0.2f);
  float maxLaunch = 10;
  Curve normalizedLaunchFalloff = Curve::Linear(0, 1, 1, 0.2f);
  float maxStun = 1;
  Curve normalizedStunFalloff = Curve::Linear(0, 1, 1, 1);
  FriendlyFire friendlyDamage = FriendlyFire::All;
  FriendlyFire friendlyKnockback = FriendlyFire::All;
  float angleOfEffect = 180;  ///< Degrees either side of forward; 180 reaches all round.
  float minorRadius = 0;      ///< The cone's width at the blast, and the reach it does not limit.
  Ref<ReusableParticle> explosionParticle;
  std::string soundAudioID;
  std::string soundAudioAttackID;  ///< The weapon of the blows it deals.
  float cameraShake = 0.25f;
};

/// Carries out explosions: one blow for every unit in reach, nearest first.
namespace ExplosionHelpers {

/// At the transform, along its up and forward; nothing when it is gone.
void CreateExplosion(const Ref<Transform>& at, const Ref<ExplosionDef>& def,
                     const Ref<Agent>& instigator);
void CreateExplosion(Vec3 pos, Vec3 up, Vec3 forward, const Ref<ExplosionDef>& def,
                     const Ref<SceneObject>& audioSource, const Ref<Agent>& instigator);
/// At the point of `navPos` on its mesh, along the ground's normal there.
void CreateExplosion(const NavPos& navPos, Vec3 forward, const Ref<ExplosionDef>& def,
                     const Ref<SceneObject>& audioSource, const Ref<Agent>& instigator);
void CreateExplosionInternal(Vec3 pos, Vec3 normal, Vec3 forward, const NavPos& navPos,
                             const Ref<ExplosionDef>& def, const Ref<SceneObject>& audioSource,
                             const Ref<Agent>& instigator);

/// Without an instigator everything in the query is reached; otherwise only within `radius`, and a
/// friend only as `rule` allows.
bool CanAffectAgent(float radius, float distance, const Ref<Agent>& target,
                    const Ref<Agent>& instigator, ExplosionDef::FriendlyFire rule);
/// Throws `target` along `direction` when the force is at least 2 and it can fly, unless it is a
/// soldier of a player's squad whose invulnerability runs.
void RagdollLaunch(const Ref<Agent>& target, float force, Vec3 direction);

}  // namespace ExplosionHelpers
}  // namespace skerwind
