#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <memory>

#include "engine/physics/solid.h"

struct btDbvtNode;

namespace engine {

class Collider;
class SceneObject;

/// Null for a solid of no kind.
std::shared_ptr<btCollisionShape> BulletShapeOf(const Solid& solid);

/// An enabled collider's presence in the world. It catches up with its collider only when it is
/// needed: for casts before the next one, and for Bullet before a step in which a body moves.
class Obstacle {
 public:
  explicit Obstacle(Collider& collider);
  Obstacle(const Obstacle&) = delete;
  Obstacle& operator=(const Obstacle&) = delete;
  ~Obstacle();

  void Invalidate();

  /// Returns whether it had to be added to the tree.
  bool RefreshForCasts();
  void RefreshForBodies();

  int Layer() const { return layer; }

  Collider& collider;
  Solid solid;

 private:
  void LeaveTree();
  void LeaveBullet();

  const int& layer;  ///< Its object's, which may change under it.
  btDbvtNode* leaf = nullptr;
  int notedLayer = -1;  ///< Where its last change was counted, and where its going is.
  bool isStaleForCasts = false;
  bool isStaleForBodies = false;

  Solid shaped;  ///< What `shape` was made from.
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> bulletObject;
};

/// Whether two solids differ in no more than their pose.
bool SameShape(const Solid& a, const Solid& b);

}  // namespace engine
