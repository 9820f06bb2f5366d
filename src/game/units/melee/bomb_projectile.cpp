/*
 * Carries a pooled bomb from the hand through its flight to the blast and back to the pool. Setup
 * comes first, as it supplies the solver that ThrowAt launches with; ThrowAt then activates the
 * flying state, which FixedUpdate drives through the state root. FlightStep moves the visible
 * parts and explodes the bomb on arrival, while Drop sets it off at the thrower or leaves a point
 * in pendingBlast for the next FixedUpdate. Each blast ends in Die, whose dying state returns the
 * bomb to the pool.
 */
#include "game/units/melee/bomb_projectile.h"

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/gameflow/island/island.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/explosion.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/ranged/simple_projectile.h"

namespace skerwind {

DECLARE(BombProjectile) {
  FIELDS(visible, translator, rotator, explosionDefinition, droppedExplosion, angularVelocity,
         startAngle);
}

BombProjectile::BombProjectile() : projectile(std::make_unique<SimpleProjectile>()) {}
BombProjectile::~BombProjectile() = default;

void BombProjectile::OnInstantiate() {
  effect = sceneObject->GetComponentInChildren<ParticleSystem>(Inactive::Include);
  const StateOptions inactive{.exclusive = true};
  flying = AgentState::Create("Flying", root.RootState(), inactive);
  dying = AgentState::Create("Dying", root.RootState(), inactive);
  flying->OnActivate.Add(this, [this] {
    if (effect) effect->Play();
  });
  flying->OnDeactivate.Add(this, [this] {
    if (effect) effect->Stop();
  });
  flying->OnUpdate.Add(this, [this] { FlightStep(); });
  dying->OnUpdate.Add(this, [this] {
    if (dying->TimeSinceActivation() > kDyingSeconds) ReturnToPool();
  });
}

void BombProjectile::OnDisable() {
  SelfPoolingPrefab::OnDisable();
  // A bomb disabled while a blast is pending must not go off when the pool hands it out again.
  pendingBlast.reset();
  if (flying) flying->SetActive(false);
  if (dying) dying->SetActive(false);
}

// The solver is a bare pointer that the bomb does not own, so it has to live until ThrowAt has
// used it. An empty override is allowed: Explode then falls back to explosionDefinition.
void BombProjectile::Setup(const NavPos& at, IProjectileSolver* launchSolver, float g,
                           const Ref<Agent>& thrower, const Ref<ExplosionDef>& override) {
  target = at;
  solver = launchSolver;
  gravity = g;
  owningAgent = thrower;
  explosionOverride = override;
  if (effect) effect->Stop();
  // Die hid the bomb at the end of its last use, so a reused one has to be shown again.
  if (visible) visible->SetActive(true);
}

void BombProjectile::AttachTo(const Ref<Transform>& newParent) {
  transform->SetParent(newParent, Keep::WorldPose);
  transform->SetLocalPosition(Vec3(0));
  transform->SetLocalRotation(Quat());
}

void BombProjectile::SetVisible(bool visibility) {
  if (visible) visible->SetActive(visibility);
}

void BombProjectile::ThrowAt(Vec3 worldSpaceTarget) {
  // The world target only shapes the flight. The blast is placed at the mesh position given to
  // Setup, so the two need to name the same spot.
  if (solver) projectile->Launch(transform->Position(), worldSpaceTarget, gravity, *solver);
  transform->SetPosition(projectile->position());
  flying->SetActive(true);
  if (owningAgent && owningAgent->faction) {
    if (const Ref<Island> island = owningAgent->faction->island(); island && island->runContainer)
      transform->SetParent(island->runContainer, Keep::WorldPose);
  }
}

void BombProjectile::FixedUpdate() {
  // The stored point is taken out before the blast is made, so it can go off only once.
  if (pendingBlast) {
    // The thrower was off the mesh when he let go: the blast goes off where he was, a step later,
    // so that it does not reach him in the middle of his change of state.
    const Vec3 at = *std::exchange(pendingBlast, std::nullopt);
    const Ref<ExplosionDef> def = droppedExplosion ? droppedExplosion : explosionDefinition;
    ExplosionHelpers::CreateExplosion(at, Vec3(0, 1, 0), Random::InsideUnitSphere(), def,
                                      sceneObject, owningAgent);
    Die();
  }
  if (root.RootState()) root.Update();
}

void BombProjectile::FlightStep() {
  projectile->Update();
  const Vec3 p = projectile->position();
  // The flight is shown by translator and rotator; the bomb's own transform is not moved here.
  if (translator) {
    translator->SetPosition(p);
    translator->SetRotation(Quat());
  }
  if (rotator) {
    rotator->SetPosition(p);
    const Vec3 v = projectile->launchVelocity();
    // A launch velocity of almost nothing has no direction to normalize, so the heading falls back
    // to no rotation. The heading comes from the launch and does not follow the arc.
    const Quat heading = Dot(v, v) > 1e-8f ? LookRotation(Normalized(v)) : Quat();
    // The spin turns about the heading's own x axis: with both defaults at 90, a current time of
    // 0.5 gives 90 + 0.5 * 90 = 135.
    rotator->SetRotation(
        heading *
        AngleAxis(startAngle + projectile->currentTime() * angularVelocity, Vec3(1, 0, 0)));
  }
  if (projectile->hasArrived()) Explode(explosionOverride, target);
}

void BombProjectile::Explode(const Ref<ExplosionDef>& explosion, const NavPos& navPos) {
  const Ref<ExplosionDef> def = explosion ? explosion : explosionDefinition;
  // Without a valid place on the mesh there is no blast, but the bomb still dies and so gets back
  // to its pool.
  if (navPos.Valid())
    ExplosionHelpers::CreateExplosion(navPos, Random::InsideUnitSphere(), def, sceneObject,
                                      owningAgent);
  Die();
}

// Only the visible part is switched off. The bomb itself has to stay active, since FixedUpdate
// runs the dying state that counts the time to its return.
void BombProjectile::Die() {
  dying->SetActive(true);
  SetVisible(false);
  if (effect) effect->Stop();
}

void BombProjectile::Drop() {
  // A throw cut short: the bomb goes off at once at the thrower's feet. Flung or falling, he may
  // already have no place on the mesh; then it goes off at the next step where he was.
  const Ref<Agent> thrower = owningAgent;
  // Detached first, so that the bomb stays at the point of the blast instead of moving on with the
  // hand.
  transform->SetParent({}, Keep::WorldPose);
  if (thrower && thrower->navPos.Valid()) {
    const NavPos at = thrower->navPos;
    transform->SetPosition(at.WPos());
    Explode(droppedExplosion, at);
    return;
  }
  // With no thrower left, the bomb's own position serves.
  const Vec3 at = thrower ? thrower->wPos : transform->Position();
  transform->SetPosition(at);
  pendingBlast = at;
}

}  // namespace skerwind
