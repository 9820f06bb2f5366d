/*
 * Turns an indexed mesh into scaled triangles under a tree of boxes, and answers sweeps, sphere
 * tests and Bullet's own queries from that one tree. The leaves point into the triangle vector, so
 * it must not change after construction. The bounds are read from the tree's root, which needs at
 * least one triangle; Create returns null rather than build an empty soup.
 */
#include "engine/physics/triangle_soup.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/log.h"
#include "engine/physics/tree_walk.h"

namespace engine {
namespace {

std::array<btVector3, 3> ToBullet(const Triangle& t) {
  return {engine::ToBullet(t[0]), engine::ToBullet(t[1]), engine::ToBullet(t[2])};
}

}  // namespace

std::shared_ptr<TriangleSoup> TriangleSoup::Create(std::span<const Vec3> vertices,
                                                   std::span<const int> indices, Vec3 scale) {
  constexpr float kLeastSqrArea = 1e-16f;
  const bool isMirrored = scale.x * scale.y * scale.z < 0;
  std::vector<Triangle> triangles;
  // One or two indices left over at the end are ignored: 7 indices give two triangles.
  for (size_t first = 0; first + 2 < indices.size(); first += 3) {
    Triangle t;
    for (size_t corner = 0; corner < t.size(); ++corner) {
      // A negative index becomes a huge size_t here, so the single comparison below refuses it
      // too.
      const size_t index = indices[first + corner];
      if (index >= vertices.size()) Fail("a collision mesh has no vertex {}", index);
      t[corner] = vertices[index] * scale;
    }
    // A scale such as (-1, 1, 1) reverses the winding, and swapping two corners turns it back.
    if (isMirrored) std::swap(t[1], t[2]);
    // The cross product is twice the area long. Legs of 0.001 at a right angle give 1e-12 and
    // stay; legs of 0.00001 give 1e-20 and go.
    if (SqrLength(Cross(t[1] - t[0], t[2] - t[0])) > kLeastSqrArea) triangles.push_back(t);
  }
  return triangles.empty() ? nullptr : std::make_shared<TriangleSoup>(std::move(triangles));
}

TriangleSoup::TriangleSoup(std::vector<Triangle> all) : triangles(std::move(all)) {
  // Bullet takes its "custom" concave type for a distance field; this one it leaves to us.
  m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
  for (Triangle& triangle : triangles) {
    tree.insert(btDbvtVolume::FromPoints(ToBullet(triangle).data(), triangle.size()), &triangle);
  }
  Balance(tree);
}

Bounds TriangleSoup::LocalBounds() const {
  const btDbvtVolume& box = tree.m_root->volume;
  return Bounds::FromMinMax(FromBullet(box.Mins()), FromBullet(box.Maxs()));
}

std::optional<Impact> TriangleSoup::Cast(Sweep sweep) const {
  std::optional<Impact> nearest;
  TreeWalk(sweep).Visit(tree, [&](const void* leaf) {
    KeepNearer(nearest, SweepTriangle(sweep, *static_cast<const Triangle*>(leaf)));
    // Later triangles are tested with the shortened sweep, so hits beyond the nearest one so far
    // drop out.
    if (nearest) sweep.distance = nearest->distance;
  });
  return nearest;
}

bool TriangleSoup::Touches(Vec3 center, float radius) const {
  bool touches = false;
  VisitLeavesWithin(
      tree.m_root, btDbvtVolume::FromCR(engine::ToBullet(center), radius), [&](void* leaf) {
        const Vec3 closest = ClosestOnTriangle(center, *static_cast<const Triangle*>(leaf));
        touches = touches || Distance(center, closest) <= radius;
      });
  return touches;
}

void TriangleSoup::processAllTriangles(btTriangleCallback* callback, const btVector3& min,
                                       const btVector3& max) const {
  VisitLeavesWithin(tree.m_root, btDbvtVolume::FromMM(min, max), [&](void* leaf) {
    const auto* triangle = static_cast<const Triangle*>(leaf);
    // The leaf's offset in the vector serves as the triangle's index, under part 0.
    callback->processTriangle(ToBullet(*triangle).data(), 0, triangle - triangles.data());
  });
}

void TriangleSoup::getAabb(const btTransform& pose, btVector3& min, btVector3& max) const {
  btTransformAabb(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), 0, pose, min, max);
}

const btVector3& TriangleSoup::getLocalScaling() const {
  static const btVector3 kUnscaled(1, 1, 1);
  return kUnscaled;
}

}  // namespace engine
