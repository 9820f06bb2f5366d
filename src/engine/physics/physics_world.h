#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/physics/broadphase.h"

namespace engine {

class Obstacle;
class PhysicsSettings;
class RigidBody;

/// All that the physics layer knows: a tree of obstacles for casts, and Bullet's world for bodies.
class PhysicsWorld {
 public:
  /// Inline, as every collider that moves asks for it.
  static PhysicsWorld& Get() { return instance ? *instance : Make(); }

  PhysicsWorld();

  /// Brings the tree up to date for casts on the layers of `mask`; the others' obstacles wait
  /// for a cast that can see them.
  void RefreshForCasts(LayerMask mask = LayerMask::All());
  /// Moves every body by one fixed step and reports the contacts.
  void Step();
  /// Takes an object out of Bullet's world, and wakes what rested on it.
  void Remove(btCollisionObject& object);

  /// Empty when content has none.
  Ref<PhysicsSettings> Settings();

  /// Counts a change that casts on `layer` could see: a collider there came, went or moved.
  void NoteChange(int layer) {
    if (layer < 0 || layer >= Layers::kCount) return;
    ++changes[layer];
    changedLayers |= LayerMask::Of(layer).bits;
  }
  /// Grows whenever a collider on the layers of `mask` comes or goes, and when one first moves
  /// after a cast brought it up to date: a cast on those layers sees nothing new until it grows.
  uint64_t ChangesOn(LayerMask mask) const;

  const uint64_t serial;  ///< Tells this world from those before it.
  btDbvt tree;
  std::vector<Obstacle*> staleForCasts;
  std::vector<Obstacle*> staleForBodies;
  std::vector<Ref<RigidBody>> bodies;  ///< Those that are active and enabled.

 private:
  friend struct WorldsKept;

  static PhysicsWorld& Make();

  /// Never freed at exit, when colliders may still stand.
  inline static PhysicsWorld* instance = nullptr;

  class Dispatcher : public btCollisionDispatcher {
   public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  };

  void Simulate();

  std::optional<Ref<PhysicsSettings>> settings;
  std::array<uint64_t, Layers::kCount> changes{};
  uint32_t changedLayers = 0;  ///< Those whose count above is not zero.
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;

 public:
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace engine
