#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/physics/sweep.h"

namespace engine {

/// A mesh collider's triangles in a tree of boxes, which serves both our casts and Bullet's bodies.
class TriangleSoup final : public btConcaveShape {
 public:
  /// Null when no triangle has an area. A mirroring scale keeps the fronts on the outside.
  static std::shared_ptr<TriangleSoup> Create(std::span<const Vec3> vertices,
                                              std::span<const int> indices, Vec3 scale);

  explicit TriangleSoup(std::vector<Triangle> triangles);

  Bounds LocalBounds() const;
  std::optional<Impact> Cast(Sweep sweep) const;
  bool Touches(Vec3 center, float radius) const;

  void processAllTriangles(btTriangleCallback* callback, const btVector3& min,
                           const btVector3& max) const override;
  void getAabb(const btTransform& pose, btVector3& min, btVector3& max) const override;
  void setLocalScaling(const btVector3&) override {}
  const btVector3& getLocalScaling() const override;
  void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
  const char* getName() const override { return "TriangleSoup"; }

 private:
  std::vector<Triangle> triangles;
  btDbvt tree;
};

}  // namespace engine
