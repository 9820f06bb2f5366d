/*
 * Steps an axe along its trajectory, damages or glances off what lies in its way, and returns it
 * to the pool. While `projectiling` is active, its update casts across the stretch just flown and
 * either moves the axe there or ends the flight; `Bounce` then hands the motion to the rigid body
 * and activates `tumbling`. From there physics contacts or the sea finish it.
 */
#include "game/units/ranged/throwing_axe.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/scene/layer_master.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/effects/reusable_effect.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/world/camera/camera_motion.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Viking/Axe/Bounce"},
    {engine::RequireContent::Kind::Sound, "Sfx/Viking/Axe/Splash"},
    {engine::RequireContent::Kind::Sound, "Sfx/Viking/Axe/Hit"},
    {engine::RequireContent::Kind::Sound, "Sfx/Viking/Axe/Kill"}};
}  // namespace

namespace skerwind {

DECLARE(ThrowingAxe) {
  FIELDS(rotator, attackSound, bounceSound, splashSound);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"bounceSound", "splashSound"});
  // `attackSound` is a stem, completed by "/Hit" or "/Kill", while the other two are whole names.
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}}, {"attackSound"});
}

void ThrowingAxe::OnInstantiate() {
  Shootable::OnInstantiate();
  projectiling->OnUpdate.Add(this, [this] {
    ProjectilingUpdate();
    // The step before may have pooled the axe; `MaybeSplash` tests for that, so it is not returned
    // twice.
    MaybeSplash();
  });
  tumbling->OnUpdate.Add(this, [this] { MaybeSplash(); });
}

void ThrowingAxe::ProjectilingUpdate() {
  if (!sceneObject->IsActiveSelf()) return;
  const Vec3 p0 = projectile.pos;
  projectile.Step();
  const Vec3 p1 = projectile.pos;
  const RaycastHit hit = Physics::Linecast(p0, p1, StepMask());
  if (!hit) {
    // Stretches the axe along its flight by its speed: at speed 10 the length is 5, or 2 when time
    // runs at a quarter. `Bounce` sets it back to 1.
    transform->SetLocalScale(Vec3(1, 1, 1 + Length(projectile.velocity) * 0.4f * Time::Scale()));
    if (rb) {
      rb->MovePosition(p1);
      rb->MoveRotation(LookRotation(projectile.velocity));
    }
    transform->SetPosition(p1);
    transform->SetRotation(LookRotation(projectile.velocity));
    return;
  }
  const Ref<SceneObject> struck = hit.collider->sceneObject;
  if (struck->layer == hitLayer) {
    const Ref<Agent> victim = struck->GetComponent<Agent>();
    // A body that is dead or has no agent swallows the axe, without damage, dust or bounce.
    if (!victim || !victim->aliveState->IsActive()) {
      ReturnToPool();
      return;
    }
    Attack attack(attackSettings, projectile.velocity, hit.point, Ref<Component>(this),
                  KillerSquad(), attackSound);
    attack.effect = PrefabManager::Instance()->hitEffect;
    victim->DealDamage(attack);
    // Dealing damage can run code that pools the axe, so it is tested again first. The lift is
    // strong: a fall of 3 reflects to 3 upward, and 7 times 0.8 to 1.2 makes that 8.6 to 11.4.
    if (sceneObject->IsActiveSelf()) Bounce(Vec3(0, 1, 0), Vec3(0, 7, 0));
    return;
  }
  if (const Ref<DustParticles> dust = DustParticles::Instance())
    dust->SpawnParticles(hit.point, hit.normal);
  Bounce(hit.normal, hit.normal * 4.0f);
}

void ThrowingAxe::Bounce(Vec3 normal, Vec3 addedVelocity) {
  CombatAudio::Request(bounceSound, sceneObject);
  // The object is reused from the pool, so the count of an earlier throw must not carry over.
  bounces = 0;
  transform->SetLocalScale(Vec3(1));
  // Contacts matter from here on; the flight itself found its hits by linecast.
  if (const Ref<Collider> first = GetComponentInChildren<Collider>(Inactive::Include))
    first->SetEnabled(true);
  sceneObject->layer = LayerMaster::debrisLayer.Id();
  if (rb) {
    // Worked out from the flight's velocity and assigned, so a second call replaces the first
    // bounce instead of adding to it.
    rb->velocity = Reflect(projectile.velocity, normal) + addedVelocity * Random::Range(0.8f, 1.2f);
    rb->angularVelocity = Vec3(1, 0, 0) * static_cast<float>(Random::Range(-10000, 10000));
  }
  tumbling->SetActive(true);
}

void ThrowingAxe::Update() {
  if (!projectiling || !projectiling->IsActive() || !rotator) return;
  // Only the child turns, so the root can keep facing along the flight. A frame of 0.02 seconds
  // turns it 30 degrees.
  rotator->SetLocalRotation(rotator->LocalRotation() *
                            AngleAxis(Time::Delta() * rotationSpeed, Vec3(1, 0, 0)));
}

void ThrowingAxe::MaybeSplash() {
  if (sceneObject->IsActiveSelf() && transform->Position().y < kSeaHeight)
    Splash(transform->Position());
}

void ThrowingAxe::Splash(Vec3 pos) {
  CombatAudio::Request(splashSound, sceneObject);
  if (const Ref<ReusableParticle> splash = PrefabManager::Instance()->splash)
    splash->PlayAt(Vec3(pos.x, kSeaHeight, pos.z), Vec3(0, 1, 0));
  ReturnToPool();
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance()) shaker->ShakeOnce(0.02f);
}

void ThrowingAxe::OnCollisionEnter(const Collision&) {
  if (!tumbling->IsActive()) return;
  // The fifth new contact ends the tumble.
  if (++bounces > 4) ReturnToPool();
}

void ThrowingAxe::OnCollisionStay(const Collision&) {
  // A contact that lasts means the axe no longer bounces, so it ends whatever the count.
  if (tumbling->IsActive()) ReturnToPool();
}

}  // namespace skerwind
