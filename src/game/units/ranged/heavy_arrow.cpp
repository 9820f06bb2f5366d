/*
 * Flies a heavy arrow that passes through victims, glances off surfaces and ends up stuck, sunk or
 * tumbling. Each shot starts with an energy of 1, which victims and glancing bounces reduce and
 * which scales the blows that follow; below minEnergy the arrow is left to tumble. The arrow is
 * pooled, so OnGet and Shoot reset the stain, energy and struck list of its last flight.
 */
#include "game/units/ranged/heavy_arrow.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/shader_constants.h"
#include "game/render/sprites/sprite_mesh.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/render/units/batched_sprite.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/world/camera/camera_motion.h"

// The sounds named in the header are the arrow's, and declared beside it.

namespace skerwind {

DECLARE(TankArcherArrow) { FIELDS(energy, minEnergy); }

void TankArcherArrow::OnInstantiate() {
  Shootable::OnInstantiate();
  projectiling->OnUpdate.Add(this, [this] { HeavyFlightStep(); });
  flying->OnUpdate.Add(this, [this] {
    if (transform->Position().y < kSeaHeight) Splash(transform->Position());
  });
}

void TankArcherArrow::OnGet() {
  Shootable::OnGet();
  if (spriteRenderer) {
    spriteRenderer->color = kWhite;
    batchedSprite = spriteRenderer->GetComponentInChildren<BatchedSprite>(Inactive::Include);
  }
}

void TankArcherArrow::Shoot(const Ref<Agent>& by, Vec3 velocity, const ProjectileSettings& settings,
                            const AttackSettings& attack, LayerMask rising, LayerMask falling) {
  Shootable::Shoot(by, velocity, settings, attack, rising, falling);
  energy = 1;
  bounces = 0;
  struck.clear();
}

void TankArcherArrow::HeavyFlightStep() {
  if (!sceneObject->IsActiveSelf()) return;
  const float s0 = Length(projectile.velocity);
  if (s0 <= 0) return Tumble();
  const Vec3 u = projectile.velocity / s0;
  // Looks along the stretch the arrow is about to cover, before projectile.Step moves it, so a
  // fast arrow does not skip past a thin target.
  const int count = Physics::RaycastAll(Ray(projectile.pos, u), s0 * Time::kFixedStep, StepMask(),
                                        std::span<RaycastHit>(hits));
  for (int i = 0; i < count && projectiling->IsActive(); ++i) {
    const RaycastHit hit = hits[static_cast<size_t>(i)];
    if (!hit.collider) continue;
    const Ref<SceneObject> struckObject = hit.collider->sceneObject;
    if (struckObject->layer != hitLayer) {
      // Head-on gives 1 and grazing 0. From 0.5 up, within 60 degrees of the normal, the arrow
      // sticks; at 0.3 it bounces off with 0.7 of its speed and energy.
      const float d = Dot(u, -hit.normal);
      if (d >= 0.5f) return Stick(hit);
      projectile.velocity = Reflect(projectile.velocity, hit.normal) * (1 - d);
      energy *= 1 - d;
      if (arrowSmash) arrowSmash->PlayAt(hit.point, hit.normal + projectile.velocity);
      if (energy < minEnergy) Tumble();
      // The remaining hits lie on the old path, which the bounce has left.
      break;
    }
    const Ref<Agent> victim = struckObject->GetComponent<Agent>();
    // A victim already struck in this flight is passed over, though later steps may still meet its
    // collider.
    if (!victim || std::ranges::find(struck, victim) != struck.end()) continue;
    struck.push_back(victim);
    Attack attack(attackSettings, projectile.velocity, hit.point, Ref<Component>(this),
                  KillerSquad(), attackSound);
    // After one victim energy is 0.8, so the next takes about 0.51 of the damage but 0.8 of the
    // knockback.
    attack.damage() *= energy * energy * energy;
    attack.knockback() *= energy;
    attack.launchImpulse() *= energy;
    if (victim->DealDamage(attack) && spriteRenderer) {
      const Ref<ShaderConstants> constants = ShaderConstants::Instance();
      const Color blood = constants ? constants->bloodColor : Color(0.55f, 0.14f, 0.12f, 1);
      spriteRenderer->color = Lerp(spriteRenderer->color, blood, 0.3f);
    }
    Shake(energy * 0.1f);
    projectile.velocity *= 0.8f;
    energy *= 0.8f;
    if (energy < minEnergy) {
      Tumble();
      break;
    }
    // An arrow that a shield took during the blow is gone.
    if (!sceneObject->IsActiveSelf()) return;
  }
  if (!projectiling->IsActive()) return;
  // Stretches the arrow along its flight: at speed 10 and a time scale of 1 it is twice as long.
  transform->SetLocalScale(Vec3(1, 1, 1 + s0 * 0.1f * Time::Scale()));
  projectile.Step();
  if (rb) {
    rb->MovePosition(projectile.pos);
    rb->MoveRotation(LookRotation(projectile.velocity));
  }
  transform->SetPosition(projectile.pos);
  transform->SetRotation(LookRotation(projectile.velocity));
  if (batchedSprite) batchedSprite->UpdateScale();
}

void TankArcherArrow::Splash(Vec3 pos) {
  Sink(pos);
  Shake(0.02f);
}

void TankArcherArrow::Stick(const RaycastHit& hit) {
  StickIn(hit);
  Shake(0.1f);
}

// Undoes the flight stretch and hands the velocity to the body, so the tumble carries on at the
// speed the flight had.
void TankArcherArrow::Tumble() {
  transform->SetLocalScale(Vec3(1));
  bounces = 0;
  if (rb) {
    rb->velocity = projectile.velocity;
    rb->angularVelocity += Random::InsideUnitSphere() * 1000.0f;
  }
  tumbling->SetActive(true);
}

void TankArcherArrow::OnCollisionEnter(const Collision&) {
  if (!tumbling->IsActive()) return;
  // The sixth collision of a tumble sends the arrow back to the pool.
  if (++bounces > 5) ReturnToPool();
}

}  // namespace skerwind
