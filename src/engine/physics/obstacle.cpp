/*
 * Mirrors one collider in two places, as a leaf of the world's tree for casts and as a Bullet
 * object for bodies. Invalidating only queues the obstacle on the world's two stale lists. The
 * refresh for casts rereads the collider's solid, and the refresh for bodies then uses that solid
 * as it finds it, so the first must run before the second.
 */
#include "engine/physics/obstacle.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/solid_queries.h"
#include "engine/physics/triangle_soup.h"

namespace engine {
namespace {

/// A leaf is this much larger than a solid that has moved, so that it need not follow every step.
constexpr float kLeafMargin = 0.05f;

// NaN or infinity in one component carries through the sum, so a single test covers all three;
// infinities of opposite sign add up to NaN.
bool IsFinite(Vec3 v) { return std::isfinite(v.x + v.y + v.z); }

}  // namespace

std::shared_ptr<btCollisionShape> BulletShapeOf(const Solid& solid) {
  constexpr float kThinnest = 0.002f;
  const float radius = std::max(solid.radius, kThinnest);
  switch (solid.kind) {
    case Solid::Kind::Nothing:
      return nullptr;
    case Solid::Kind::Box:
      // A flat box of half size (1, 0, 1) becomes (1, 0.002, 1).
      return std::make_shared<btBoxShape>(ToBullet(glm::max(solid.halfSize, kThinnest)));
    case Solid::Kind::Sphere:
      return std::make_shared<btSphereShape>(radius);
    case Solid::Kind::Capsule:
      // Bullet takes the distance between the centres of the caps, without the radius: halfSize.y
      // 0.5 and radius 0.3 give 1.0 here and a capsule 1.6 tall.
      return std::make_shared<btCapsuleShape>(radius, 2 * solid.halfSize.y);
    case Solid::Kind::Mesh:
      return solid.triangles;
  }
}

// Triangles are compared by pointer, so a rebuilt set counts as another shape even when its
// contents are equal.
bool SameShape(const Solid& a, const Solid& b) {
  return a.kind == b.kind && a.triangles == b.triangles &&
         Same(Vec4(a.halfSize, a.radius), Vec4(b.halfSize, b.radius));
}

Obstacle::Obstacle(Collider& collider) : collider(collider), layer(collider.sceneObject->layer) {
  Invalidate();
}

Obstacle::~Obstacle() {
  PhysicsWorld& world = PhysicsWorld::Get();
  world.NoteChange(notedLayer);
  // The flags tell whether the lists hold this pointer, which must not outlive the obstacle there.
  if (isStaleForCasts) std::erase(world.staleForCasts, this);
  if (isStaleForBodies) std::erase(world.staleForBodies, this);
  LeaveTree();
  LeaveBullet();
}

void Obstacle::Invalidate() {
  PhysicsWorld& world = PhysicsWorld::Get();
  if (!std::exchange(isStaleForCasts, true)) {
    // A cast leaves every obstacle of its layers fresh, so the first change after it is the one
    // that a remembered answer must hear of; those that follow it before the next are not.
    notedLayer = Layer();
    world.NoteChange(notedLayer);
    world.staleForCasts.push_back(this);
  }
  if (!std::exchange(isStaleForBodies, true)) world.staleForBodies.push_back(this);
}

bool Obstacle::RefreshForCasts() {
  isStaleForCasts = false;
  if (!Guarded(collider.Name(), [&] { solid = collider.WorldSolid(); })) solid = {};
  const Bounds bounds = BoundsOf(solid);
  // An obstacle without a finite place is treated as nothing, which keeps NaN and infinity out of
  // the tree's volumes.
  if (!IsFinite(bounds.center) || !IsFinite(bounds.extents)) solid = {};
  if (solid.kind == Solid::Kind::Nothing) {
    LeaveTree();
    return false;
  }
  btDbvt& tree = PhysicsWorld::Get().tree;
  btDbvtVolume volume = btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents));
  if (leaf) {
    tree.update(leaf, volume, kLeafMargin);
    return false;
  }
  leaf = tree.insert(volume, this);
  return true;
}

void Obstacle::RefreshForBodies() {
  isStaleForBodies = false;
  if (!SameShape(solid, shaped)) {
    // The Bullet object holds a plain pointer to the shape, so it has to go before the old shape
    // is released.
    LeaveBullet();
    shaped = solid;
    shape = BulletShapeOf(solid);
  }
  if (!shape) return;
  btDiscreteDynamicsWorld& dynamics = PhysicsWorld::Get().dynamics;
  const bool isNew = !bulletObject;
  if (isNew) bulletObject = std::make_unique<btCollisionObject>();
  bulletObject->setWorldTransform(ToBullet(solid.center, solid.rotation));
  // A known object that only moved keeps its shape and settings, and needs just its box brought up
  // to date.
  if (!isNew) return dynamics.updateSingleAabb(bulletObject.get());

  bulletObject->setCollisionShape(shape.get());
  bulletObject->setUserPointer(this);
  // Bullet multiplies those of both sides, so a body's own values decide.
  bulletObject->setFriction(1);
  bulletObject->setRestitution(1);
  // Bullet skips sleeping objects when it refreshes boxes, which spares it the obstacles that
  // stand still.
  bulletObject->setActivationState(ISLAND_SLEEPING);
  dynamics.addCollisionObject(bulletObject.get(), Broadphase::kObstacleGroup,
                              Broadphase::kObstacleMask);
}

void Obstacle::LeaveTree() {
  if (leaf) PhysicsWorld::Get().tree.remove(std::exchange(leaf, nullptr));
}

void Obstacle::LeaveBullet() {
  if (bulletObject) PhysicsWorld::Get().Remove(*bulletObject);
  bulletObject.reset();
}

}  // namespace engine
