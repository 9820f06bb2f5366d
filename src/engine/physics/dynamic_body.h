#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/physics/solid.h"

namespace engine {

class Obstacle;

/// Bullet's side of a rigid body that is not kinematic.
class DynamicBody {
 public:
  struct Contact {
    Collision collision;
    float gap = 0;
    bool isNew = false;
  };

  explicit DynamicBody(RigidBody& owner);
  DynamicBody(const DynamicBody&) = delete;
  DynamicBody& operator=(const DynamicBody&) = delete;
  ~DynamicBody();

  /// Hands Bullet the owner's state before a step.
  void Prepare(Ref<Collider> shape, Vec3 position, Quat rotation);
  /// Takes the state back after the step. False, changing nothing, when the body slept through it.
  bool Finish(Vec3& position, Quat& rotation);
  /// One for each collider touched in the step, at its deepest point.
  std::vector<Contact> TakeContacts();

  bool IsSleeping() const { return !body.isActive(); }

  /// Whether two of Bullet's objects, of which at least one is a body, stop each other.
  static bool Collide(const btCollisionObject& a, const btCollisionObject& b);
  static void NoteContacts(const btPersistentManifold& manifold);

 private:
  /// Null for an obstacle.
  static DynamicBody* Of(const btCollisionObject& object);

  void Reshape();
  void ApplySettings();
  bool IsStoppedBy(const Obstacle& obstacle) const;
  Vec3 FreeShareOf(Vec3 motion, Vec3 center) const;
  void NoteContact(const btCollisionObject& other, Vec3 point, Vec3 normal, float gap);

  RigidBody& owner;
  Ref<Collider> collider;
  Solid solid;
  Vec3 offset{0};  ///< Of the solid, in the body's frame.
  std::shared_ptr<btCollisionShape> part;
  btCompoundShape compound{false};
  btRigidBody body{1, nullptr, &compound};
  Vec3 velocityBefore{0};
  bool wasAwake = true;
  std::vector<Contact> contacts;
  std::vector<Ref<Collider>> touched;
};

}  // namespace engine
