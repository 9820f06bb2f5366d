/*
 * Helpers that search, empty, pose and reparent transforms. The setters for a single coordinate or
 * angle all run through `Replace`, which reads a whole vector, changes one axis and writes it
 * back; the variants differ only in the getter and setter they are bound to. Setters return the
 * transform they were given, so calls can be nested. Apart from `IsDescendentOf` and the parent in
 * `AttachTo`, handles are followed without a test for empty ones.
 */
#include "game/foundation/scene/transform_extensions.h"

namespace skerwind {
namespace {

// The values serve as indices into a `Vec3`, so their order matters.
enum Axis { kX, kY, kZ };

// The getter and setter must work in the same space, or the two untouched axes would change as
// well. With 5 for `kX`, (1, 2, 3) becomes (5, 2, 3).
template <auto kGet, auto kSet>
Ref<Transform> Replace(Ref<Transform> transform, Axis axis, float value) {
  Vec3 vector = std::invoke(kGet, *transform);
  vector[axis] = value;
  std::invoke(kSet, *transform, vector);
  return transform;
}

constexpr auto SetCoordinate = Replace<&Transform::Position, &Transform::SetPosition>;
constexpr auto SetLocalCoordinate =
    Replace<&Transform::LocalPosition, &Transform::SetLocalPosition>;
constexpr auto SetAngle = Replace<&Transform::Euler, &Transform::SetEuler>;
constexpr auto SetLocalAngle = Replace<&Transform::LocalEuler, &Transform::SetLocalEuler>;

}  // namespace

inline namespace TransformExtensions {

// Not a level-by-level search: once the direct children fail, the first child's whole branch is
// searched before the second's. If A holds C, which holds "Hook", and A's sibling B holds a "Hook"
// directly, the deeper one under A is returned. The name of `parent` itself is not compared.
Ref<Transform> FindChildRecursive(Ref<Transform> parent, std::string_view name) {
  const auto children = parent->sceneObject->ChildObjects();
  for (const SceneObject* child : children) {
    if (child->Name() == name) return child->transform;
  }
  for (const SceneObject* child : children) {
    if (const Ref<Transform> found = FindChildRecursive(child->transform, name)) return found;
  }
  return {};
}

std::vector<Ref<Transform>> GetChildren(Ref<Transform> parent, Inactive inactive) {
  std::vector<Ref<Transform>> children = parent->Children();
  if (inactive == Inactive::Skip) {
    // Tests the child's own flag, so a child that is switched on stays in the list even when its
    // parent is off.
    std::erase_if(children, [](const auto& child) { return !child->sceneObject->IsActiveSelf(); });
  }
  return children;
}

void DestroyChildren(Ref<Transform> parent) {
  // Destruction is deferred, so code that runs later in the same frame can still meet these
  // children.
  for (const Ref<Transform>& child : parent->Children()) Destroy(child->sceneObject);
}

bool IsDescendentOf(Ref<Transform> transform, Ref<Transform> ancestor) {
  return transform && ancestor && transform->IsChildOf(ancestor);
}

Ref<Transform> Set(Ref<Transform> transform, Ref<Transform> reference) {
  transform->SetPosition(reference->Position());
  transform->SetRotation(reference->Rotation());
  // The scale is copied as a local one, so under differently scaled parents the two can still
  // differ in world size.
  transform->SetLocalScale(reference->LocalScale());
  return transform;
}

Ref<Transform> SetX(Ref<Transform> transform, float x) { return SetCoordinate(transform, kX, x); }

Ref<Transform> SetY(Ref<Transform> transform, float y) { return SetCoordinate(transform, kY, y); }

Ref<Transform> SetZ(Ref<Transform> transform, float z) { return SetCoordinate(transform, kZ, z); }

Ref<Transform> SetXY(Ref<Transform> transform, Vec2 xy) {
  transform->SetPosition({xy, transform->Position().z});
  return transform;
}

Ref<Transform> SetLocalX(Ref<Transform> transform, float x) {
  return SetLocalCoordinate(transform, kX, x);
}

Ref<Transform> SetLocalY(Ref<Transform> transform, float y) {
  return SetLocalCoordinate(transform, kY, y);
}

Ref<Transform> SetLocalZ(Ref<Transform> transform, float z) {
  return SetLocalCoordinate(transform, kZ, z);
}

Ref<Transform> SetLocalXY(Ref<Transform> transform, Vec2 xy) {
  transform->SetLocalPosition({xy, transform->LocalPosition().z});
  return transform;
}

Ref<Transform> SetRotationX(Ref<Transform> transform, float degrees) {
  return SetAngle(transform, kX, degrees);
}

Ref<Transform> SetRotationY(Ref<Transform> transform, float degrees) {
  return SetAngle(transform, kY, degrees);
}

Ref<Transform> SetRotationZ(Ref<Transform> transform, float degrees) {
  return SetAngle(transform, kZ, degrees);
}

Ref<Transform> SetLocalRotationX(Ref<Transform> transform, float degrees) {
  return SetLocalAngle(transform, kX, degrees);
}

Ref<Transform> SetLocalRotationY(Ref<Transform> transform, float degrees) {
  return SetLocalAngle(transform, kY, degrees);
}

Ref<Transform> SetLocalRotationZ(Ref<Transform> transform, float degrees) {
  return SetLocalAngle(transform, kZ, degrees);
}

Ref<Transform> SetLocalScale(Ref<Transform> transform, float scale) {
  transform->SetLocalScale(Vec3(scale));
  return transform;
}

Ref<Transform> CorrectNegativeScale(Ref<Transform> transform) {
  const Vec3 world = transform->WorldScale();
  const Vec3 signs(Sign(world.x), Sign(world.y), Sign(world.z));
  // The signs come from the world scale but are applied to the local one. With a parent scaled -2
  // on x and a local x of 3, the world x is -6, so the local x becomes -3 and the world x 6. The
  // parent stays as it is.
  transform->SetLocalScale(transform->LocalScale() * signs);
  return transform;
}

Ref<Transform> AttachTo(Ref<SceneMember> child, Ref<SceneMember> parent) {
  // An empty `parent` must not be followed; it passes null on, which detaches the child.
  child->transform->SetParent(parent ? parent->transform : nullptr);
  return child->transform;
}

}  // namespace TransformExtensions
}  // namespace skerwind
