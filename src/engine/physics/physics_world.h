#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Obstacle;
class PhysicsSettings;
class RigidBody;

/// All that the physics layer knows: a tree of obstacles for casts, and Bullet's world for bodies.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  PhysicsWorld();

  /// Brings the tree up to date.
  void RefreshForCasts();
  /// Moves every body by one fixed step and reports the contacts.
  void Step();
  /// Takes an object out of Bullet's world, and wakes what rested on it.
  void Remove(btCollisionObject& object);

  /// Empty when content has none.
  Ref<PhysicsSettings> Settings();

  btDbvt tree;
  std::vector<Obstacle*> staleForCasts;
  std::vector<Obstacle*> staleForBodies;
  std::vector<Ref<RigidBody>> bodies;  ///< Those that are active and enabled.

 private:
  class Dispatcher : public btCollisionDispatcher {
   public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  };

  void Simulate();

  std::optional<Ref<PhysicsSettings>> settings;
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;

 public:
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace engine
