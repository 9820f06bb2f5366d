#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;

/// A rigid body's touch with one collider during one fixed step.
struct Collision {
  Ref<Collider> collider;  ///< The other side's.
  Vec3 point{0};
  Vec3 normal{0};  ///< Away from the other side.
  /// The body's velocity less the other side's, before the step; it opposes `normal` on impact.
  Vec3 relativeVelocity{0};
};

/// For components on a rigid body's object. A sleeping or kinematic body reports nothing.
class ICollisionListener {
 public:
  virtual ~ICollisionListener() = default;

  /// In the first step of a touch.
  virtual void OnCollisionEnter(const Collision& collision) {}
  /// In each further step.
  virtual void OnCollisionStay(const Collision& collision) {}
};

}  // namespace engine
