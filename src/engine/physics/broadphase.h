#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine {

/// Bullet's broadphase, in which an obstacle that comes or moves out of its leaf costs less: Bullet
/// walks both of its trees for every leaf that the obstacle's box meets, and of those only bodies
/// make pairs. This meets the bodies alone, in the order of Bullet's walks, and counts the others
/// only while the count decides something: how much of the pairs the next step's cleanup looks at.
/// Every pair comes and goes as it would in Bullet's.
class Broadphase : public btDbvtBroadphase {
 public:
  /// Bullet's filter of an obstacle's proxy; two obstacles make no pair.
  static constexpr int kObstacleGroup = btBroadphaseProxy::StaticFilter;
  static constexpr int kObstacleMask = btBroadphaseProxy::DefaultFilter;

  btBroadphaseProxy* createProxy(const btVector3& min, const btVector3& max, int shapeType,
                                 void* user, int group, int mask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max,
               btDispatcher* dispatcher) override;

 private:
  /// Makes the pairs of an obstacle that came or moved, as Bullet's walks of its two sets would, in
  /// the order given.
  void MeetBodies(btDbvtProxy& obstacle, bool fixedFirst);

  std::vector<btDbvtProxy*> bodies;  ///< Every proxy but the obstacles'.
  std::vector<btDbvtProxy*> met;
};

}  // namespace engine
