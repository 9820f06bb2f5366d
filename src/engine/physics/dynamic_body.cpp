/*
 * Carries a RigidBody through one fixed step of Bullet. Prepare writes the owner's pose,
 * velocities, shape and settings into the Bullet body, Collide decides which pairs may touch,
 * NoteContacts gathers touches, and Finish and TakeContacts hand the results back. Prepare has to
 * come first, as the others rely on the wasAwake and velocityBefore that it sets. Bullet's user
 * pointer holds a DynamicBody on rigid bodies and an Obstacle on other objects, and Of tells them
 * apart.
 */
#include "engine/physics/dynamic_body.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_cast.h"

namespace engine {
namespace {

constexpr float kSleepingSpeed = 0.08f;
constexpr float kSleepingSpin = 0.6f;
constexpr float kLightest = 1e-4f;
constexpr float kTouchingGap = 0.004f;
/// A shape that is off its place by less than this is not worth rebuilding.
constexpr float kOffsetSlack = 1e-3f;

// The clamp makes a very large drag stop the body instead of reversing it.
float KeptInAStep(float drag) { return Clamp01(1 - drag * Time::kFixedStep); }

/// The radius of the largest ball inside the solid.
float InnerRadius(const Solid& solid) {
  // A box counts by its smallest half side. A capsule's halfSize is zero on two axes, which leaves
  // its radius.
  return solid.radius + std::min({solid.halfSize.x, solid.halfSize.y, solid.halfSize.z});
}

const Obstacle& ObstacleOf(const btCollisionObject& object) {
  return *static_cast<const Obstacle*>(object.getUserPointer());
}

}  // namespace

DynamicBody::DynamicBody(RigidBody& owner) : owner(owner) {
  body.setUserPointer(this);
  body.setSleepingThresholds(kSleepingSpeed, kSleepingSpin);
  // Without this flag, adding the body to the world would overwrite the gravity that ApplySettings
  // gives it.
  body.setFlags(BT_DISABLE_WORLD_GRAVITY);
}

DynamicBody::~DynamicBody() {
  if (body.isInWorld()) PhysicsWorld::Get().Remove(body);
}

DynamicBody* DynamicBody::Of(const btCollisionObject& object) {
  return btRigidBody::upcast(&object) ? static_cast<DynamicBody*>(object.getUserPointer())
                                      : nullptr;
}

void DynamicBody::Prepare(Ref<Collider> shape, Vec3 position, Quat rotation) {
  collider = shape;
  // One infinite or NaN component makes the sum so too; both velocities are then dropped before
  // they can spread through Bullet's solver.
  if (!std::isfinite(SqrLength(owner.velocity) + SqrLength(owner.angularVelocity))) {
    owner.velocity = owner.angularVelocity = kZero;
  }
  // Finish left the owner with Bullet's own velocities, so a difference means that something else
  // changed them since. Setting them does not wake a sleeping body, and the comparison must
  // precede the writes below.
  const bool isDisturbed = owner.velocity != FromBullet(body.getLinearVelocity()) ||
                           owner.angularVelocity != FromBullet(body.getAngularVelocity()) ||
                           position != FromBullet(body.getCenterOfMassPosition());
  if (isDisturbed) body.activate();
  body.setCenterOfMassTransform(ToBullet(position, rotation));
  // After the new pose, so that a body added to the world enters at its place, and before the
  // settings, whose inertia comes from the shape.
  Reshape();
  ApplySettings();

  const Vec3 spin = owner.freezeRotation ? kZero : owner.angularVelocity;
  // Kept for NoteContact, because the solver will have changed Bullet's velocity by the time
  // contacts are read.
  velocityBefore = owner.velocity * KeptInAStep(owner.drag);
  body.setLinearVelocity(ToBullet(velocityBefore));
  body.setAngularVelocity(
      ToBullet(ClampLength(spin * KeptInAStep(owner.angularDrag), owner.maxAngularSpeed)));
  wasAwake = body.isActive();
  contacts.clear();
}

void DynamicBody::Reshape() {
  Solid wanted = collider ? collider->WorldSolid() : Solid{};
  if (wanted.kind == Solid::Kind::Mesh) wanted = {};
  const Quat toBody = Inverse(owner.transform->Rotation());
  const Vec3 wantedOffset =
      collider ? toBody * (wanted.center - owner.transform->Position()) : kZero;
  // The offset is compared with that of the last rebuild, so a slow drift adds up until it passes
  // the slack.
  if (body.isInWorld() && SameShape(wanted, solid) &&
      Distance(wantedOffset, offset) < kOffsetSlack) {
    return;
  }

  PhysicsWorld& world = PhysicsWorld::Get();
  // The body leaves the world so that no pairs or contacts of the old shape remain, and the
  // compound lets go of the old part before it is replaced, as it holds a bare pointer.
  if (body.isInWorld()) world.Remove(body);
  if (part) compound.removeChildShape(part.get());
  solid = wanted;
  offset = wantedOffset;
  part = BulletShapeOf(solid);
  // A sphere looks the same from all sides, and its solid carries no rotation.
  const Quat turn = solid.kind == Solid::Kind::Sphere ? kNoRotation : toBody * solid.rotation;
  if (part) compound.addChildShape(ToBullet(offset, turn), part.get());
  world.dynamics.addRigidBody(&body);
  body.activate();
}

void DynamicBody::ApplySettings() {
  // Bullet takes a mass of 0 for a static body.
  const float mass = std::max(owner.mass, kLightest);
  btVector3 inertia(mass, mass, mass);
  if (part) part->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  // Bullet stores gravity as a force worked out from the mass, so this follows setMassProps.
  body.setGravity(ToBullet(owner.useGravity ? Physics::kGravity : kZero));
  body.setAngularFactor(owner.freezeRotation ? 0 : 1);
  body.setFriction(owner.friction);
  body.setRestitution(owner.bounciness);
}

bool DynamicBody::Finish(Vec3& position, Quat& rotation) {
  owner.velocity = FromBullet(body.getLinearVelocity());
  owner.angularVelocity = FromBullet(body.getAngularVelocity());
  // A body that slept throughout leaves the caller's pose untouched; one that fell asleep or woke
  // during the step still reports it.
  if (!wasAwake && !body.isActive()) return false;
  // Where the solid was before the step, so it needs the old position and rotation.
  const Vec3 center = position + rotation * offset;
  position += FreeShareOf(FromBullet(body.getCenterOfMassPosition()) - position, center);
  rotation = FromBullet(body.getOrientation());
  return true;
}

/// A small fast body would jump a mesh between two steps. It is held back just inside the surface
/// at full speed, so that the next step finds the contact and reports the whole impact.
Vec3 DynamicBody::FreeShareOf(Vec3 motion, Vec3 center) const {
  constexpr float kCore = 0.8f;
  const float core = InnerRadius(solid) * kCore;
  // With an inner radius of 0.5 the core is 0.4, and motions below 0.1 pass unchecked. A longer
  // one sweeps the core, which stops with the body 0.1 deep in the surface. If that finds nothing,
  // a ray from the centre is tried, and a hit 0.06 ahead allows 0.03.
  if (!part || Length(motion) < InnerRadius(solid) - core) return motion;
  const auto stops = [this](const Obstacle& obstacle) { return IsStoppedBy(obstacle); };
  const Sweep sweep{Ray(center, motion), Length(motion), core};
  RaycastHit hit = CastNearest(sweep, stops);
  // A body that is already sunk in goes unseen by that, but its centre must never cross.
  if (!hit && (hit = CastNearest({sweep.ray, sweep.distance}, stops))) hit.distance /= 2;
  return hit ? sweep.ray.direction * hit.distance : motion;
}

bool DynamicBody::IsStoppedBy(const Obstacle& obstacle) const {
  if (!collider || !Physics::CollidingLayers(collider->sceneObject->layer).Has(obstacle.Layer())) {
    return false;
  }
  // The colliders of bodies that move are met as those bodies, not as obstacles. Such a body is
  // active and enabled, and so among the world's: a collider on or below none of those that Bullet
  // moves is not carried by one, and needs no search of its parents.
  const Transform& place = *obstacle.collider.transform;
  const auto carries = [&](const Ref<RigidBody>& body) {
    return !body->IsKinematic() && place.IsChildOf(body->transform);
  };
  if (std::ranges::none_of(PhysicsWorld::Get().bodies, carries)) return true;
  const Ref<RigidBody> carrier = obstacle.collider.GetComponentInParent<RigidBody>();
  // A kinematic or disabled carrier is not moved by Bullet, so its collider still stops this body
  // as an obstacle.
  return !carrier || carrier->IsKinematic() || !carrier->IsEnabled();
}

bool DynamicBody::Collide(const btCollisionObject& a, const btCollisionObject& b) {
  const DynamicBody* first = Of(a);
  const DynamicBody* second = Of(b);
  // Two obstacles give false here, as neither is a DynamicBody.
  if (!first) return second && second->IsStoppedBy(ObstacleOf(a));
  if (!second) return first->IsStoppedBy(ObstacleOf(b));
  return first->collider && second->collider &&
         Physics::CollidingLayers(first->collider->sceneObject->layer)
             .Has(second->collider->sceneObject->layer);
}

void DynamicBody::NoteContacts(const btPersistentManifold& manifold) {
  const btCollisionObject& a = *manifold.getBody0();
  const btCollisionObject& b = *manifold.getBody1();
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    const float gap = point.getDistance();
    // Bullet also keeps points that are merely close. A gap of 0.01 counts only if the solver
    // pushed there, as when it brakes a fast body just short of the surface.
    if (gap > kTouchingGap && point.getAppliedImpulse() <= 0) continue;
    // Bullet's normal points from B to A. Each body gets the point on the other's surface and the
    // normal away from the other.
    const Vec3 towardsA = FromBullet(point.m_normalWorldOnB);
    if (Of(a)) Of(a)->NoteContact(b, FromBullet(point.getPositionWorldOnB()), towardsA, gap);
    if (Of(b)) Of(b)->NoteContact(a, FromBullet(point.getPositionWorldOnA()), -towardsA, gap);
  }
}

void DynamicBody::NoteContact(const btCollisionObject& other, Vec3 point, Vec3 normal, float gap) {
  const DynamicBody* moving = Of(other);
  const Ref<Collider> met = moving ? moving->collider : Ref<Collider>(ObstacleOf(other).collider);
  const Vec3 relative = velocityBefore - (moving ? moving->velocityBefore : kZero);
  const Contact contact{{met, point, normal, relative}, gap};
  // One contact is kept for each collider, the one with the smallest gap, which is the deepest
  // when the gaps are negative.
  const auto known = std::ranges::find(
      contacts, met, [](const Contact& noted) { return noted.collision.collider; });
  if (known == contacts.end()) {
    contacts.push_back(contact);
  } else if (gap < known->gap) {
    *known = contact;
  }
}

std::vector<DynamicBody::Contact> DynamicBody::TakeContacts() {
  // A sleeping body keeps its touched list, so on waking it does not report what it still rests on
  // as new.
  if (!wasAwake) return {};
  const std::vector<Ref<Collider>> before = std::exchange(touched, {});
  for (Contact& contact : contacts) {
    contact.isNew = std::ranges::find(before, contact.collision.collider) == before.end();
    touched.push_back(contact.collision.collider);
  }
  return std::exchange(contacts, {});
}

}  // namespace engine
