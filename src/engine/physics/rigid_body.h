#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class DynamicBody;

/// Lets its object fall, bounce and tumble about its origin. Its shape is the first enabled box,
/// sphere or capsule collider on or below the object; without one it falls through everything.
///
/// A kinematic body goes only where it is put, and its colliders stand in the way of others like
/// any. Moving the transform of either kind moves the body there at once.
class RigidBody : public Component {
 public:
  REFLECT(RigidBody, Component);

  RigidBody();
  ~RigidBody() override;

  bool IsKinematic() const { return kinematic; }
  /// Turning kinematic stops the body. A velocity set after that waits for its release.
  void SetKinematic(bool value);

  /// The pose as of the last fixed step, which an interpolating transform trails.
  Vec3 Position();
  Quat Rotation();
  /// For fixed updates: an interpolating transform glides there over the step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool IsSleeping() const;

  /// Casts the body's shape against the layers that it collides with. A capsule counts as the
  /// sphere at its middle. A round body that already touches or sinks into a box, sphere or
  /// capsule and moves into it meets it at distance 0, with the normal pointing out of it.
  RaycastHit SweepTest(Vec3 direction, float distance);

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

  Vec3 velocity{0};
  Vec3 angularVelocity{0};  ///< Radians a second.
  float mass = 1;
  float drag = 0;  ///< The share of its speed that it loses in a second, for small shares.
  float angularDrag = 0.05f;
  float maxAngularSpeed = 7;
  float friction = 0.6f;
  float bounciness = 0;
  bool useGravity = true;
  bool freezeRotation = false;
  /// Between fixed steps, shows a blend of the last two poses.
  bool interpolate = false;

 private:
  friend class PhysicsWorld;

  struct Pose {
    Vec3 position{0};
    Quat rotation = kNoRotation;
  };

  /// Returns whether Bullet is to move it in this step.
  bool BeginStep();
  void EndStep();
  void ReportContacts();

  Ref<Collider> Shape() const;
  void FollowTransform();
  void Show(const Pose& pose);

  bool kinematic = false;
  Pose previous;
  Pose current;
  Pose shown;             ///< What the transform had when we last looked.
  bool isMoving = false;  ///< Since the start of the last fixed step.
  float stepTime = 0;
  std::unique_ptr<DynamicBody> dynamic;
};

}  // namespace engine
