/*
 * Owns the fixed step of physics and brings the cast tree and Bullet's world up to date with the
 * obstacles. A step lets each body begin, simulates only if one of them moves, then has the moving
 * ones take their results and report contacts. The reset phase deletes the world, and the next use
 * makes another with a higher serial.
 */
#include "engine/physics/physics_world.h"

#include <bit>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/dynamic_body.h"
#include "engine/physics/obstacle.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/tree_walk.h"

namespace engine {
namespace {

const RequireContent kRequired[] = {{RequireContent::Kind::Asset, "Physics"}};

/// This many new obstacles at once are an island, which is worth a fresh tree.
constexpr int kArrivalsWorthBalancing = 32;
constexpr float kSecondsBeforeSleep = 0.4f;

// Raised before it is read, so the first world gets 1 and 0 stays free to mean none.
uint64_t worldsMade = 0;

}  // namespace

struct WorldsKept {
  static void Step() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Step();
  }
  // Bullet's pools remember the past in their order, so a run that must repeat needs new ones.
  static void Reset() { delete std::exchange(PhysicsWorld::instance, nullptr); }
};

namespace {

const RegisterSystem kStep(Phase::FixedStep, [] { WorldsKept::Step(); });
const RegisterSystem kReset(Phase::Reset, [] { WorldsKept::Reset(); });

btDefaultCollisionConstructionInfo SmallPools() {
  constexpr int kPoolSize = 256;
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
  return info;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Make() { return *(instance = new PhysicsWorld); }

PhysicsWorld::PhysicsWorld() : serial(++worldsMade), configuration(SmallPools()) {
  gDeactivationTime = kSecondsBeforeSleep;
  dynamics.setGravity(ToBullet(Physics::kGravity));
  // Bullet then refreshes the boxes of active objects only, so an obstacle that moves must update
  // its own.
  dynamics.setForceUpdateAllAabbs(false);
}

Ref<PhysicsSettings> PhysicsWorld::Settings() {
  // The optional remembers an empty result too, so each world looks the asset up once.
  if (!settings) settings = Assets::Find<PhysicsSettings>("Physics");
  return *settings;
}

uint64_t PhysicsWorld::ChangesOn(LayerMask mask) const {
  // Asked before every line of sight and cover: only the few layers that ever changed are read.
  uint64_t sum = 0;
  // Clearing the lowest set bit visits each layer once: mask 0b1110 with changed 0b0111 leaves
  // 0b0110, which adds changes[1] and then changes[2].
  for (uint32_t left = mask.bits & changedLayers; left != 0; left &= left - 1)
    sum += changes[std::countr_zero(left)];
  return sum;
}

void PhysicsWorld::RefreshForCasts(LayerMask mask) {
  int arrivals = 0;
  // The predicate does the refreshing as well as the choosing; obstacles on other layers stay
  // queued.
  const auto waiting = std::ranges::remove_if(staleForCasts, [&](Obstacle* obstacle) {
    if (!mask.Has(obstacle->Layer())) return false;
    arrivals += obstacle->RefreshForCasts();
    return true;
  });
  staleForCasts.erase(waiting.begin(), waiting.end());
  if (arrivals >= kArrivalsWorthBalancing) Balance(tree);
}

void PhysicsWorld::Step() {
  std::vector<Ref<RigidBody>> moving;
  for (const Ref<RigidBody>& body : bodies) {
    if (body->BeginStep()) moving.push_back(body);
  }
  if (moving.empty()) return;
  Simulate();
  for (const Ref<RigidBody>& body : moving) body->EndStep();
  // Reports wait until every moving body has its new state, and a body that is gone by its turn is
  // skipped.
  for (const Ref<RigidBody>& body : moving) {
    if (body) body->ReportContacts();
  }
}

void PhysicsWorld::Simulate() {
  // All layers are refreshed here, since the Bullet objects are made from the solids that this
  // leaves behind.
  RefreshForCasts();
  for (Obstacle* obstacle : staleForBodies) obstacle->RefreshForBodies();
  staleForBodies.clear();
  // With 0 substeps Bullet advances once by exactly the time given, instead of saving up time and
  // interpolating.
  dynamics.stepSimulation(Time::kFixedStep, 0);
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    DynamicBody::NoteContacts(*dispatcher.getManifoldByIndexInternal(i));
  }
}

void PhysicsWorld::Remove(btCollisionObject& object) {
  // Contacts are searched before the removal, which discards them; a sleeping body that lost its
  // support would otherwise stay hanging in place.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    if (manifold.getBody0() == &object) manifold.getBody1()->activate();
    if (manifold.getBody1() == &object) manifold.getBody0()->activate();
  }
  dynamics.removeCollisionObject(&object);
}

bool PhysicsWorld::Dispatcher::needsCollision(const btCollisionObject* a,
                                              const btCollisionObject* b) {
  return btCollisionDispatcher::needsCollision(a, b) && DynamicBody::Collide(*a, *b);
}

}  // namespace engine
