/*
 * Runs a pooled shot from the bow to its end. OnGet puts it in the held state, Shoot fills in the
 * flight data and switches to projectiling, and FixedUpdate drives the states. While projectiling,
 * FlightStep moves the arrow along its computed path and looks for hits by raycast; only a
 * tumbling arrow is left to the rigid body and its collider. An arrow ends by bouncing into a
 * tumble, or by sticking, smashing, sinking or striking a body, and then goes back to the pool.
 */
#include "game/units/ranged/shootable.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/scene/layer_master.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/sprites/sprite_mesh.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/squads/core/squad.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/world/camera/camera_motion.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/ImpactArrowGroundBounce"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/ImpactArrowGroundStick"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/ImpactArrowShieldStick"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/ImpactArrowGroundSmash"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/ImpactArrowWater"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/Arrow//Hit"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/Arrow//Kill"}};
}  // namespace

namespace skerwind {

DECLARE(Shootable) {}
DECLARE(ArrowShot) {
  FIELDS(arrowSmash, arrowSplash, spriteRenderer, stampedSprites, attackSound, bounceSound,
         stickSound, stickShieldSound, smashSound, splashSound);
  declare.MarkFields(
      NamesContent{RequireContent::Kind::Sound},
      {"bounceSound", "stickSound", "stickShieldSound", "smashSound", "splashSound"});
  // `attackSound` is a stem, completed by one of these two endings, unlike the full names above.
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound, {"/Hit", "/Kill"}}, {"attackSound"});
}
DECLARE(Arrow) {}

Shootable::Shootable() = default;

void Shootable::Shake(float strength) {
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance()) shaker->ShakeOnce(strength);
}

// Builds the state tree and ties the physics parts to it. The body starts kinematic with its
// collider off, so the engine does not move the shot until it tumbles.
void Shootable::OnInstantiate() {
  rb = GetComponent<RigidBody>();
  if (rb) rb->SetKinematic(true);
  col = GetComponent<Collider>();
  if (col) col->SetEnabled(false);
  sceneObject->layer = LayerMaster::debrisLayer.Id();
  const Shared<AgentState>& root = stateRoot.RootState();
  held = AgentState::Create("Held", root, {.active = true, .exclusive = true});
  flying = AgentState::Create("Flying", root, {.exclusive = true});
  tumbling = AgentState::Create("Tumbling", flying, {.exclusive = true});
  projectiling = AgentState::Create("Projectiling", flying, {.exclusive = true});
  projectiling->OnActivate.Add(this, [this] {
    ReturnToParent();
    transform->SetLocalScale(Vec3(1));
  });
  tumbling->OnActivate.Add(this, [this] {
    if (rb) rb->SetKinematic(false);
    if (col) col->SetEnabled(true);
    ReturnToParent();
  });
  // Undoes the tumble's setup, so that the next flight of this pooled object is again moved by
  // code alone.
  tumbling->OnDeactivate.Add(this, [this] {
    if (rb) rb->SetKinematic(true);
    if (col) col->SetEnabled(false);
  });
  held->OnActivate.Add(this, [this] {
    if (rb) rb->interpolate = false;
  });
  held->OnDeactivate.Add(this, [this] {
    if (rb) rb->interpolate = true;
  });
}

void Shootable::OnGet() { held->SetActive(true); }

// The states advance once per fixed step, which is the time that one `Projectile::Step` covers.
void Shootable::FixedUpdate() { stateRoot.Update(); }

Ref<Squad> Shootable::KillerSquad() const { return shooter ? shooter->squad : Ref<Squad>(); }

void Shootable::Shoot(const Ref<Agent>& by, Vec3 velocity, const ProjectileSettings& settings,
                      const AttackSettings& attack, LayerMask rising, LayerMask falling) {
  shooter = by;
  attackSettings = attack;
  projectileSettings = settings;
  projectile = Projectile(velocity, settings);
  // The projectile is built around the origin and moved to the launch point here, so the transform
  // must already stand there when Shoot is called.
  projectile.pos += transform->Position();
  transform->SetPosition(projectile.pos);
  transform->SetRotation(LookRotation(velocity));
  if (rb) rb->drag = settings.drag;
  ReturnToParent();
  const bool english = by && by->IsEnglish();
  const LayerMask bodies = english ? LayerMaster::viBodies.Mask() : LayerMaster::enBodies.Mask();
  hitLayer = english ? LayerMaster::viBodies.Id() : LayerMaster::enBodies.Id();
  // Each leg's obstacles are joined with the bodies of the opposing side only, so shots pass
  // through their own. English shots also meet longship modules, but only under the falling mask.
  mask0 = rising | bodies;
  mask1 = falling | bodies;
  if (english) mask1 = mask1 | LayerMaster::longshipModulesMask.Mask();
  fineMask = LayerMaster::arrowHigh;
  // Comes last, because the flight update reads the projectile and masks set above.
  projectiling->SetActive(true);
}

// The arrow.

void Arrow::OnInstantiate() {
  // The base call creates the states that the next lines hook into.
  Shootable::OnInstantiate();
  projectiling->OnUpdate.Add(this, [this] { FlightStep(); });
  // Hooked to the parent state, so that a tumbling arrow sinks as well as a flying one.
  flying->OnUpdate.Add(this, [this] { WaterCheck(); });
}

void Arrow::Shoot(const Ref<Agent>& by, Vec3 velocity, const ProjectileSettings& settings,
                  const AttackSettings& attack, LayerMask rising, LayerMask falling) {
  // Clears the callback left by an earlier flight; a caller that wants one must set it after
  // Shoot.
  onHitGround = nullptr;
  Shootable::Shoot(by, velocity, settings, attack, rising, falling);
}

void Arrow::WaterCheck() {
  if (transform->Position().y < kSeaHeight) Sink(transform->Position());
}

void Arrow::FlightStep() {
  if (!sceneObject->IsActiveSelf()) return;
  const Vec3 v = projectile.velocity;
  const float speed = Length(v);
  const Ray ray(projectile.pos, v);
  // Casts over the whole distance of one step, so a fast arrow cannot skip a thin obstacle: at 12
  // units a second and a step of 0.02 s the ray would be 0.24 long.
  const RaycastHit hit = Physics::Raycast(ray, speed * Time::kFixedStep, StepMask());
  if (!hit) {
    projectile.Step();
    if (rb) {
      rb->MovePosition(projectile.pos);
      rb->MoveRotation(LookRotation(projectile.velocity));
    } else {
      transform->SetPosition(projectile.pos);
      transform->SetRotation(LookRotation(projectile.velocity));
    }
    return;
  }
  // The computed flight ends before the hit is handled; each path below leads to a tumble or back
  // to the pool.
  projectiling->SetActive(false);
  const Ref<SceneObject> struck = hit.collider->sceneObject;
  if (struck->layer == hitLayer) {
    const Ref<Agent> victim = struck->GetComponent<Agent>();
    if (!victim) {
      ReturnToPool();
      return;
    }
    Attack attack(attackSettings, v, hit.point, Ref<Component>(this), KillerSquad(), attackSound);
    attack.effect = PrefabManager::Instance()->hitEffect;
    const bool killed = victim->DealDamage(attack);
    bool bounced = false;
    // Dealing damage can itself switch the arrow off, so only one still active may bounce from a
    // survivor.
    if (!killed && sceneObject->IsActiveSelf()) {
      // `v` is not normalised, so at flight speed it outweighs the unit normal and the arrow
      // rebounds almost back along its path.
      Bounce(Normalized(hit.normal - v));
      bounced = true;
    }
    Shake(0.02f);
    if (!bounced) ReturnToPool();
    return;
  }
  if (onHitGround) onHitGround(Ref<Arrow>(this));
  const float r = Random::Value();
  // The dot product is the cosine of the impact angle, used as the chance not to bounce: close to
  // 1 for a head-on hit, 0.5 at 60 degrees from the normal.
  if (r < Dot(-Normalized(v), hit.normal)) {
    if (Random::Value() > 0.5f) {
      // Half of those hits try to stick, which takes a second cast against the fine mask. If that
      // finds nothing, the arrow smashes.
      const RaycastHit fine = Physics::Raycast(ray, speed * Time::kFixedStep, fineMask);
      if (fine) {
        Stick(fine);
        return;
      }
    }
    Smash(hit.point, hit.normal);
    return;
  }
  Bounce(hit.normal);
}

void Arrow::Bounce(Vec3 normal) {
  transform->SetLocalScale(Vec3(1));
  CombatAudio::Request(bounceSound, sceneObject);
  if (rb) {
    rb->velocity = Reflect(projectile.velocity, normal);
    rb->angularVelocity += Random::InsideUnitSphere() * 1000.0f;
  }
  tumbling->SetActive(true);
}

void Arrow::Smash(Vec3 pos, Vec3 dir) {
  CombatAudio::Request(smashSound, sceneObject);
  if (arrowSmash) arrowSmash->PlayAt(pos, dir);
  ReturnToPool();
  Shake(0.02f);
}

void Arrow::Stick(const RaycastHit& hit) {
  StickIn(hit);
  Shake(0.05f);
}

// What both kinds of arrow do alike.

void ArrowShot::Sink(Vec3 pos) {
  CombatAudio::Request(splashSound, sceneObject);
  // The splash is placed on the sea surface, since the arrow may already be below it.
  if (arrowSplash) arrowSplash->PlayAt(Vec3(pos.x, kSeaHeight, pos.z), Vec3(0, 1, 0));
  ReturnToPool();
}

// Leaves a stamp of the arrow's sprite on the struck object instead of the arrow itself, which
// returns to the pool. Without a stamper root among the object's parents nothing is stamped.
void ArrowShot::StickIn(const RaycastHit& hit) {
  transform->SetLocalScale(Vec3(1));
  const Ref<SpriteStamperRoot> root =
      hit.collider->sceneObject->GetComponentInParent<SpriteStamperRoot>(Inactive::Include);
  if (root) {
    CombatAudio::Request(stickSound, sceneObject);
    transform->SetPosition(hit.point);
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    // Mixes up to 0.7 of the flight direction with up to 0.3 into the surface and a little jitter,
    // so that stuck arrows do not all lean alike.
    const Vec3 look = Normalized(projectile.velocity) * 0.7f * r1 - hit.normal * r2 * 0.3f +
                      Random::InsideUnitSphere() * 0.2f;
    transform->SetRotation(LookRotation(look));
    if (spriteRenderer) root->Add(GetStamp());
  }
  ReturnToPool();
}

// Needs a sprite renderer, which StickIn checks first. The indexing relies on `Random::Range`
// leaving out its upper bound.
SpriteStampDef ArrowShot::GetStamp() {
  SpriteStampDef stamp(*spriteRenderer);
  if (!stampedSprites.empty())
    stamp.sprite = stampedSprites[static_cast<size_t>(
        Random::Range(0, static_cast<int>(stampedSprites.size())))];
  return stamp;
}

void Arrow::OnCollisionEnter(const Collision&) {
  if (!tumbling->IsActive()) return;
  // Contacts that bring the count to 1, 2 or 3 are let pass; the one that makes it 4 ends the
  // tumble.
  if (++bounces > 3) ReturnToPool();
}

// Lasting contact means the arrow has come to rest or is sliding, so it goes back without waiting
// for more bounces.
void ArrowShot::OnCollisionStay(const Collision&) {
  if (tumbling->IsActive()) ReturnToPool();
}

}  // namespace skerwind
