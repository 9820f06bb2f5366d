/*
 * Keeps an object's transform and its simulated pose in agreement and sweeps its collider through
 * the world. Three poses carry this: `previous` and `current` are the ends of the blend that
 * `Update` shows, and `shown` is what the transform last read. `FollowTransform` takes any
 * difference from `shown` as a move from outside, so it runs before a pose is used or overwritten.
 * Around a physics step, `BeginStep` hands `current` to the dynamic body and `EndStep` shows the
 * result.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/time.h"
#include "engine/physics/dynamic_body.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_cast.h"

namespace engine {

namespace {

// Wider than the 1e-4 within which `Contact` still counts as touching, so the tree query drops
// nothing that `Contact` would accept.
constexpr float kTouchReach = 1e-3f;

template <class Filter>
RaycastHit TouchedAhead(const Solid& solid, Vec3 direction, const Filter& stops) {
  // A cast does not see what it starts in or touching, so a ball that already leans on a wall
  // would slide into it. Such a wall that the move goes into is met at once, through the nearest
  // point of its surface; the one that faces the move most squarely wins.
  RaycastHit touched;
  if (SqrLength(direction) <= 0) return touched;
  const Vec3 way = Normalized(direction);
  // Starting at 0 drops surfaces that the move runs along or away from. Going along (1, 0, 0), a
  // wall with normal (-1, 0, 0) scores 1, while a floor with normal (0, 1, 0) scores 0 and doesn't
  // block.
  float squarest = 0;
  PhysicsWorld& world = PhysicsWorld::Get();
  world.RefreshForCasts();
  const btDbvtVolume reach =
      btDbvtVolume::FromCR(ToBullet(solid.center), solid.radius + kTouchReach);
  VisitLeavesWithin(world.tree.m_root, reach, [&](const void* leaf) {
    const auto& obstacle = *static_cast<const Obstacle*>(leaf);
    if (!stops(obstacle)) return;
    const std::optional<Impact> contact = Contact(obstacle.solid, solid.center, solid.radius);
    if (!contact) return;
    const float facing = -Dot(way, contact->normal);
    if (facing <= squarest) return;
    squarest = facing;
    touched = RaycastHit{obstacle.collider, contact->point, contact->normal, 0};
  });
  return touched;
}

}  // namespace

DECLARE(RigidBody) {
  FIELDS(kinematic, mass, drag, angularDrag, maxAngularSpeed, friction, bounciness, useGravity,
         freezeRotation, interpolate);
  // Every other hook finds the transform where this one has put it.
  declare.Order(-1000);
}

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::SetKinematic(bool value) {
  // `std::exchange` returns the old value, so only a change from false to true goes on. Setting
  // true again keeps a velocity set since.
  if (std::exchange(kinematic, value) == value || !value) return;
  velocity = angularVelocity = kZero;
  dynamic.reset();
}

Vec3 RigidBody::Position() {
  FollowTransform();
  return current.position;
}

Quat RigidBody::Rotation() {
  FollowTransform();
  return current.rotation;
}

void RigidBody::MovePosition(Vec3 position) {
  // `Show` writes both position and rotation, so without this a turn made from outside would be
  // undone by a mere move.
  FollowTransform();
  current.position = position;
  Show(current);
}

void RigidBody::MoveRotation(Quat rotation) {
  FollowTransform();
  current.rotation = rotation;
  Show(current);
}

bool RigidBody::IsSleeping() const { return dynamic && dynamic->IsSleeping(); }

RaycastHit RigidBody::SweepTest(Vec3 direction, float distance) {
  const Ref<Collider> shape = Shape();
  if (!shape) return {};
  const Solid solid = shape->WorldSolid();
  // A capsule has a half size too, and passing it on would make the sweep a box.
  const Vec3 box = solid.kind == Solid::Kind::Box ? solid.halfSize : kZero;
  const LayerMask mask = Physics::CollidingLayers(shape->sceneObject->layer);
  const auto stops = [&](const Obstacle& obstacle) {
    return mask.Has(obstacle.Layer()) && !obstacle.collider.transform->IsChildOf(transform);
  };
  if (solid.kind != Solid::Kind::Box) {
    if (RaycastHit touched = TouchedAhead(solid, direction, stops)) return touched;
  }
  return CastNearest({Ray(solid.center, direction), distance, solid.radius, box, solid.rotation},
                     stops);
}

void RigidBody::OnEnable() {
  previous = current = shown = {transform->Position(), transform->Rotation()};
  isMoving = false;
  PhysicsWorld::Get().bodies.push_back(this);
}

void RigidBody::OnDisable() {
  dynamic.reset();
  std::erase(PhysicsWorld::Get().bodies, Ref(this));
}

void RigidBody::FixedUpdate() {
  // The order matters: outside moves are picked up while the transform still holds the blended
  // pose, then the transform snaps to `current`. `Show` sets `isMoving`, so the flag is cleared
  // after it.
  FollowTransform();
  if (isMoving && interpolate) Show(current);
  isMoving = false;
  previous = current;
  stepTime = Time::Now();
}

void RigidBody::Update() {
  if (!isMoving || !interpolate) return;
  FollowTransform();
  // Half a fixed step after `stepTime` this is 0.5, and a body going from x = 1 to x = 2 is shown
  // at 1.5.
  const float along = (Time::Now() - stepTime) / Time::kFixedStep;
  Show({Lerp(previous.position, current.position, along),
        Slerp(previous.rotation, current.rotation, along)});
}

bool RigidBody::BeginStep() {
  if (kinematic) {
    dynamic.reset();
    return false;
  }
  FollowTransform();
  if (!dynamic) dynamic = std::make_unique<DynamicBody>(*this);
  dynamic->Prepare(Shape(), current.position, current.rotation);
  return true;
}

void RigidBody::EndStep() {
  // Needs a `BeginStep` that returned true, since `dynamic` is used unchecked.
  if (dynamic->Finish(current.position, current.rotation)) Show(current);
}

void RigidBody::ReportContacts() {
  if (!dynamic) return;
  // Taken out before any listener runs, as a listener may cause `dynamic` to be destroyed.
  const std::vector<DynamicBody::Contact> contacts = dynamic->TakeContacts();
  if (contacts.empty()) return;
  for (const Ref<ICollisionListener>& listener : GetComponents<ICollisionListener>()) {
    for (const DynamicBody::Contact& contact : contacts) {
      // A listener may have put the body away, and then it touches nothing any more.
      if (!dynamic || !listener) return;
      Guarded(Name(), [&] {
        if (contact.isNew) return listener->OnCollisionEnter(contact.collision);
        listener->OnCollisionStay(contact.collision);
      });
    }
  }
}

Ref<Collider> RigidBody::Shape() const {
  // Sweeps ask for it every frame: the usual case, an enabled first collider, takes no list.
  if (const Ref<Collider> first = GetComponentInChildren<Collider>(); first && first->IsEnabled())
    return first;
  for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
    if (collider->IsEnabled()) return collider;
  }
  return {};
}

void RigidBody::FollowTransform() {
  // For small turns the difference of two unit quaternions is about half the angle, so this is
  // some 2e-5 radians.
  constexpr float kUnturned = 1e-5f;
  const Pose now{transform->Position(), transform->Rotation()};
  if (!Same(now.position, shown.position)) {
    // Setting both ends of the blend makes the body jump there instead of gliding. Position and
    // rotation are handled apart, so moving one leaves the other's blend running.
    previous.position = current.position = shown.position = now.position;
  }
  if (glm::length(now.rotation - shown.rotation) > kUnturned) {
    previous.rotation = current.rotation = shown.rotation = now.rotation;
  }
}

void RigidBody::Show(const Pose& pose) {
  transform->SetPosition(pose.position);
  transform->SetRotation(pose.rotation);
  // Read back, not copied from `pose`: if the transform returned slightly different values,
  // `FollowTransform` would take them for an outside move.
  shown = {transform->Position(), transform->Rotation()};
  isMoving = true;
}

}  // namespace engine
