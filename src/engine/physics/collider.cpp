/*
 * Describes each collider as a solid in the world, computed from its transform at every call, and
 * answers raycasts and bounds from that. While enabled, a collider owns an Obstacle made from it.
 * Setters, field changes and moves of the transform all end in Changed, which invalidates that
 * obstacle.
 */
#include "engine/physics/collider.h"

#include "engine/physics/obstacle.h"
#include "engine/physics/solid_queries.h"

namespace engine {

DECLARE(Collider) {
  // In place before any other hook of the same activation casts a ray.
  declare.Order(-1000);
}

Collider::Collider() = default;
Collider::~Collider() = default;

RaycastHit Collider::Raycast(const Ray& ray, float distance) {
  const std::optional<Impact> impact = engine::Cast(WorldSolid(), {ray, distance});
  if (!impact) return {};
  return {this, impact->point, impact->normal, impact->distance};
}

Bounds Collider::WorldBounds() const { return BoundsOf(WorldSolid()); }

void Collider::OnCreate() { transform->onMoved.Add(this, &Collider::Changed); }

void Collider::OnEnable() { obstacle = std::make_unique<Obstacle>(*this); }

void Collider::OnDisable() { obstacle.reset(); }

void Collider::Changed() {
  // A collider that is switched off has no obstacle to invalidate; OnEnable makes a new one.
  if (obstacle) obstacle->Invalidate();
}

DECLARE(BoxCollider) { FIELDS(center, size); }

void BoxCollider::SetCenter(Vec3 value) {
  center = value;
  Changed();
}

void BoxCollider::SetSize(Vec3 value) {
  size = value;
  Changed();
}

Solid BoxCollider::WorldSolid() const {
  return {Solid::Kind::Box, transform->TransformPoint(center), transform->Rotation(),
          glm::abs(size * transform->WorldScale()) / 2.0f};
}

DECLARE(SphereCollider) { FIELDS(center, radius); }

void SphereCollider::SetCenter(Vec3 value) {
  center = value;
  Changed();
}

void SphereCollider::SetRadius(float value) {
  radius = value;
  Changed();
}

Solid SphereCollider::WorldSolid() const {
  const Vec3 scale = glm::abs(transform->WorldScale());
  return {.kind = Solid::Kind::Sphere,
          .center = transform->TransformPoint(center),
          .radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z})};
}

DECLARE(CapsuleCollider) { FIELDS(center, radius, height, axis); }

void CapsuleCollider::SetCenter(Vec3 value) {
  center = value;
  Changed();
}

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  Changed();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  Changed();
}

Solid CapsuleCollider::WorldSolid() const {
  const int along = static_cast<int>(axis);
  const Vec3 scale = glm::abs(transform->WorldScale());
  // The cross-section stays round, so the larger scale of the two other axes counts: for Y (1)
  // those are 2 and 0.
  const float girth = std::abs(radius) * std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
  Vec3 direction = kZero;
  direction[along] = 1;
  // The solid's segment runs along its own y, so up is first turned to the chosen axis. Half the
  // segment is half the height less the girth: height 2 and radius 0.5 give 0.5 at scale 1, while
  // height 0.8 gives 0, a sphere.
  return {Solid::Kind::Capsule, transform->TransformPoint(center),
          transform->Rotation() * FromToRotation(kUp, direction),
          kUp * std::max(0.0f, height * scale[along] / 2 - girth), girth};
}

}  // namespace engine
