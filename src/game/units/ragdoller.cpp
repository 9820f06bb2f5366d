/*
 * Carries a unit through the air on a pooled physics ball and decides how the flight ends. Launch
 * and MaybeRagdoll start it through BeginFlight, which takes the unit off the mesh; FlightUpdate
 * then keeps the unit on the ball, while the ball passes its collisions back. TryAttach sets the
 * unit down on the mesh and makes it rise, Smash kills it, and falling below the sea drowns it.
 * These endings all go through DisableRagdoll, and a set ragdoll field is what marks a unit as
 * flying.
 */
#include "game/units/ragdoller.h"

#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/effects/reusable_effect.h"
#include "game/squads/core/squad.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"
#include "game/units/death.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Fall/Fall"},
    {engine::RequireContent::Kind::Sound, "Sfx/Fall/Water"},
    {engine::RequireContent::Kind::Sound, "Sfx/Fall/Land"}};
}  // namespace

namespace skerwind {

DECLARE(Ragdoll) {}
DECLARE(Ragdoller) { FIELDS(canFallOffShip); }

namespace {

constexpr float kDamping = 0.95f;
constexpr float kExtraPull = 0.4f;
constexpr float kAttachDistanceSquared = 0.4f;
constexpr float kLeastFlight = 0.2f;  ///< Seconds before a resting ball may put the unit down.
constexpr float kEdgeLift = 0.67f;
constexpr float kSmashRestSpeedSquared = 0.04f;
/// The solver lifts a resting ball out of the ground a little every step; that is not a rise.
constexpr float kRisingSpeed = 0.25f;

/// Where flying units hang while off the mesh: the island's own container, when there is one.
Ref<Transform> FlightParent(const Ref<Transform>& current) {
  if (const Ref<NavigationMesh> mesh = NavigationMesh::Instance()) {
    if (const Ref<Island> island = mesh->GetComponentInParent<Island>()) {
      if (island->runContainer) return island->runContainer;
    }
  }
  return current;
}

}  // namespace

Ref<RigidBody> Ragdoll::rb() {
  if (!_rb) _rb = GetComponent<RigidBody>();
  return _rb;
}

Ref<SphereCollider> Ragdoll::col() {
  if (!_col) _col = GetComponent<SphereCollider>();
  return _col;
}

void Ragdoll::OnCollisionEnter(const Collision& collision) {
  // The link is empty once a flight has ended, so contacts that arrive later are ignored.
  if (ragdoller) ragdoller->OnColEnter(collision);
}

void Ragdoll::OnCollisionStay(const Collision& collision) {
  if (ragdoller) ragdoller->OnColStay(collision);
}

void Ragdoll::FixedUpdate() {
  const Ref<RigidBody> body = rb();
  if (!body || body->IsKinematic()) return;
  // This runs once a physics step, so the step length matters. Without gravity the fall would
  // settle at a speed of 8, where the 5 percent lost equals the 0.4 added.
  body->velocity = body->velocity * kDamping + kDown * kExtraPull;
}

void Ragdoller::Setup() {
  const Ref<Agent> owner = agent();
  ragdollState = AgentState::Create("Ragdoll", owner->navigationState, {.exclusive = true});
  riseState = AgentState::Create("Rise", owner->exclusives, {.exclusive = true});
  ragdollState->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  riseState->OnChange.Add(this, [this](bool on) { agent()->SetMoveAnimateInverse(on); });
  riseState->OnActivate.Add(this, [this] {
    agent()->body->sliding->SetActive(true);
    agent()->PlayAnimation("Rise");
  });
  riseState->OnUpdate.Add(this, [this] {
    if (agent()->AnimationDone()) riseState->SetActive(false);
  });
  riseState->OnDeactivate.Add(this, [this] {
    if (agent()->body) agent()->body->sliding->SetActive(false);
  });
  ragdollState->OnUpdate.Add(this, [this] { FlightUpdate(); });
}

void Ragdoller::Launch(Vec3 velocity) {
  if (ragdoll) {
    // A blow in mid-air: the same ball carries on with the new velocity.
    if (const Ref<RigidBody> body = ragdoll->rb()) body->velocity = velocity;
    return;
  }
  BeginFlight(velocity);
}

bool Ragdoller::MaybeRagdoll(float speed) {
  const Ref<Agent> owner = agent();
  const NavigationMesh* mesh = owner->navPos.GetNavigationMesh();
  // Off the island a push counts for less, or for nothing if the unit can't fall off ships. On a
  // deck 2.4 counts as 1.92 and is refused, while 2.6 counts as 2.08 and goes over.
  if (mesh && !mesh->OnIsland()) speed *= canFallOffShip ? kShipSpeedMultiplier : 0;
  if (speed < kEscapeSpeed || ragdoll) return false;
  // The lift along the ground's normal helps the ball clear the edge instead of catching on it.
  const Vec3 normal = owner->navPos.Valid() ? owner->navPos.GetNormal() : kUp;
  return BeginFlight(owner->velocity + normal * kEdgeLift);
}

bool Ragdoller::BeginFlight(Vec3 velocity) {
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  const Ref<Ragdoll> source = prefabs ? prefabs->ragdoll : Ref<Ragdoll>();
  // The balls live under the level's pools; before a level has woken them nobody flies.
  if (!source || !PoolManager::Instance()) return false;
  const Ref<Ragdoll> ball = source->GetInstance<Ragdoll>();
  if (!ball) return false;

  const Ref<Agent> owner = agent();
  ragdoll = ball;
  ragdollState->SetActive(true);
  owner->PlayAnimation("Ragdoll", Random::Value());
  ball->ragdoller = Ref<Ragdoller>(this);
  // A pooled ball still has its last unit's settings, so radius, pose, mass and velocity are all
  // set anew. DisableRagdoll left it kinematic, which is undone before the velocity is given.
  if (const Ref<SphereCollider> col = ball->col()) col->SetRadius(owner->Radius());
  ball->transform->SetPosition(owner->transform->Position() + owner->ChestOffset());
  ball->transform->SetRotation(owner->transform->Rotation());
  if (const Ref<RigidBody> body = ball->rb()) {
    body->mass = owner->Mass();
    body->SetKinematic(false);
    body->velocity = velocity;
  }
  if (owner->body) owner->body->SetGrass(1);
  // The new parent must not shift the unit, hence the kept world pose. From here the ball owns the
  // motion, so the unit's mesh position and own velocity are cleared.
  transform->SetParent(FlightParent(transform->Parent()), Keep::WorldPose);
  owner->navPos.SetNull();
  owner->velocity = Vec3(0);
  CombatAudio::Request("Sfx/Fall/Fall", sceneObject);
  return true;
}

void Ragdoller::FlightUpdate() {
  const Ref<Agent> owner = agent();
  if (!ragdoll || owner->moveAnimateState->IsActive()) return;
  const Vec3 ball = ragdoll->transform->Position();
  // The ball sits at the chest, so the feet go one chest height below it along the unit's own up,
  // however it is tilted.
  transform->SetPosition(ball - transform->Up() * owner->ChestHeight());
  owner->wPos = transform->Position();

  // The limit lies 0.1 below the sea's surface, so the ball is well under before the unit drowns,
  // while the splash is placed at the surface.
  if (ball.y < kSinkHeight) {
    if (const Ref<ReusableParticle> splash = PrefabManager::Instance()->splash)
      splash->PlayAt(Vec3(ball.x, kSeaHeight, ball.z), kUp);
    CombatAudio::Request("Sfx/Fall/Water", sceneObject);
    if (const Ref<RigidBody> body = ragdoll->rb()) body->velocity = Vec3(0);
    // Drowned units are losses as much as slain ones.
    ReportDeadIfLiving();
    // The ball is let go before the unit is removed, so it isn't left tied to a unit that is gone.
    DisableRagdoll();
    owner->FinalDeath();
    return;
  }
  const Ref<RigidBody> body = ragdoll->rb();
  // Catches a ball that has stopped or gone to sleep without a contact that settled the matter.
  // Out of reach of the mesh, the unit dies where it lies.
  if (!body || body->velocity == Vec3(0) || body->IsSleeping()) {
    if (!TryAttach()) Smash(nullptr);
  }
}

void Ragdoller::OnColEnter(const Collision& collision) {
  const Ref<Agent> owner = agent();
  if (!owner) return;
  // Only the speed into the surface counts: skimming the ground at 15 with 3 towards it is
  // survived, while 13 straight into a wall kills. A unit already dead is smashed at its first
  // touch.
  if (owner->IsDead() || Dot(collision.normal, -collision.relativeVelocity) > kSmashSpeed) {
    Smash(&collision);
    return;
  }
  if (const Ref<DustParticles> dust = DustParticles::Instance())
    dust->SpawnParticles(collision.point, collision.normal);
  owner->PlayAnimation("Ragdoll", Random::Value());
  // The first touch may already be slow enough to land on, so it gets the same test as a lasting
  // one.
  OnColStay(collision);
}

void Ragdoller::OnColStay(const Collision& collision) {
  if (!ragdoll) return;
  const Ref<RigidBody> body = ragdoll->rb();
  if (!body) return;
  const Vec3 v = body->velocity;
  // A landing needs a speed under 1, a surface that faces upwards at least a little, and a ball
  // that isn't bouncing up. Walls and overhangs therefore never set a unit down.
  if (Dot(v, v) >= kAttachSpeed * kAttachSpeed || collision.normal.y <= 0 || v.y > kRisingSpeed)
    return;
  // Off the mesh a slow ball may still roll on: at speed 0.5 the square is 0.25 and nothing
  // happens, but below 0.2 the square drops under 0.04 and the unit dies.
  if (!TryAttach() && Dot(v, v) < kSmashRestSpeedSquared) Smash(&collision);
}

bool Ragdoller::TryAttach() {
  const Ref<Agent> owner = agent();
  // The shortest flight keeps contact with the launching ground from ending the flight at once.
  if (!ragdoll || owner->IsDead() || ragdollState->TimeSinceActivation() < kLeastFlight)
    return false;
  const Ref<NavigationMesh> mesh = NavigationMesh::Instance();
  if (!mesh) return false;
  const Vec3 ball = ragdoll->transform->Position();
  const NavPos landing(*mesh, ball, true, 1);
  if (!landing.Valid()) return false;
  const Vec3 offset = landing.WPos() - ball;
  // The limit is squared, so the landing spot may be about 0.63 away, measured from the ball at
  // chest height and not from the feet.
  if (Dot(offset, offset) > kAttachDistanceSquared) return false;

  const Ref<RigidBody> body = ragdoll->rb();
  // A fifth of the ball's speed carries over into the slide of the rise; a landing from OnColStay,
  // under speed 1, leaves less than 0.2.
  owner->velocity = body ? body->velocity * 0.2f : Vec3(0);
  owner->navPos = landing;
  owner->wPos = landing.WPos();
  if (owner->body) owner->body->SetGrass(landing.GetGrass());
  // Read before the rise starts and handed back after it, so the unit keeps the facing it had in
  // flight.
  const Vec3 forward = transform->Forward();
  riseState->SetActive(true);
  owner->SetDirection(forward);
  transform->SetPosition(ball - transform->Up() * owner->ChestHeight());
  // Dropping the height stands the unit upright. If it faced almost straight up or down, no
  // heading is left and the rotation stays as it is.
  const Vec3 flat(forward.x, 0, forward.z);
  if (Dot(flat, flat) > 1e-6f) transform->SetRotation(LookRotation(flat, kUp));
  transform->SetParent(mesh->transform, Keep::WorldPose);
  // Comes after the last use of the ball's velocity, since this empties the ragdoll field.
  DisableRagdoll();
  CombatAudio::Request("Sfx/Fall/Land", sceneObject);
  return true;
}

void Ragdoller::Smash(const Collision* collision) {
  const Ref<Agent> owner = agent();
  ReportDeadIfLiving();
  const Ref<Death> death = GetComponent<Death>();
  // A call without a collision, or with one that names no collider, puts the splat at the chest
  // instead of the point of contact.
  const bool hit = collision && collision->collider;
  if (const Ref<ReusableParticle> splat = PrefabManager::Instance()->bloodSplat) {
    if (hit)
      splat->PlayAt(collision->point, collision->normal);
    else
      splat->PlayAt(owner->WChestPos(), kUp);
  }
  // Cutting the link before the death keeps further contacts of this ball from smashing the unit
  // again.
  DisableRagdoll();
  if (death) {
    if (hit) {
      death->Die(NavPos());
    } else {
      death->Die(owner->navPos);
    }
  } else {
    owner->FinalDeath();
  }
}

void Ragdoller::ReportDeadIfLiving() {
  const Ref<Agent> owner = agent();
  if (owner && owner->squad) owner->squad->ReportDead(owner);
}

void Ragdoller::DisableRagdoll() {
  if (!ragdoll) return;
  // The local reference keeps hold of the ball while both links are cleared. Making the body
  // kinematic also stops the extra pull in FixedUpdate. Without a flight the call does nothing, so
  // each ending may make it freely.
  const Ref<Ragdoll> ball = ragdoll;
  ragdoll = {};
  ball->ragdoller = {};
  if (const Ref<RigidBody> body = ball->rb()) body->SetKinematic(true);
  if (ball->sceneObject) ball->sceneObject->SetActive(false);
}

void Ragdoller::OnDestroy() {
  // A unit destroyed in mid-air must release its ball first, or the ball would stay active with no
  // one to carry.
  DisableRagdoll();
  AgentComponent::OnDestroy();
}

}  // namespace skerwind
