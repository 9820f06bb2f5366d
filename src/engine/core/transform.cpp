#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/internal/hierarchy.h"
#include "engine/core/type_of.h"

namespace engine {

DECLARE(Transform) {
  declare.Field("position", &Transform::localPosition);
  declare.Field("rotation", &Transform::localRotation);
  declare.Field("scale", &Transform::localScale);
}

void Transform::OnAttached() {}

void Transform::SetLocalPosition(Vec3 position) {
  StoreLocalPosition(position);
  OnLocalPositionSet();
}

void Transform::StoreLocalPosition(Vec3 position) {
  if (std::exchange(localPosition, position) != position) InvalidatePose();
}

void Transform::SetLocalRotation(Quat rotation) {
  if (rotation == localRotation) return;
  // Rotations that are multiplied up frame after frame would otherwise drift from unit length.
  localRotation = glm::normalize(rotation);
  InvalidatePose();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (std::exchange(localScale, scale) != scale) InvalidatePose();
}

Vec3 Transform::WorldScale() const { return Hierarchy::ScaleAlong(LocalToWorld(), Rotation()); }

void Transform::SetPosition(Vec3 position) {
  const Transform* parent = ParentTransform();
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
  const Transform* parent = ParentTransform();
  SetLocalRotation(parent ? Inverse(parent->Rotation()) * rotation : rotation);
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - Position(), up)); }

const Mat4& Transform::WorldToLocal() const {
  if (World().isInverseStale) {
    Vec3 shrink;
    for (int axis = 0; axis < 3; ++axis) {
      shrink[axis] = localScale[axis] == 0 ? 0 : 1 / localScale[axis];
    }
    inverse = ScaleMatrix(shrink) * RotationMatrix(Inverse(localRotation)) *
              TranslationMatrix(-localPosition);
    if (const Transform* parent = ParentTransform()) inverse *= parent->WorldToLocal();
    world.isInverseStale = false;
  }
  return inverse;
}

void Transform::RefreshPose() const {
  world.matrix = Trs(localPosition, localRotation, localScale);
  if (const Transform* parent = ParentTransform()) {
    world.matrix = parent->LocalToWorld() * world.matrix;
    // The parent is fresh now, and so marked in all above it.
    parent->world.isFreshBelow = true;
  }
  if (world.isTurnStale) RefreshTurn();
  world.isStale = false;
  world.isInverseStale = true;
}

void Transform::RefreshTurn() const {
  world.rotation = localRotation;
  if (const Transform* parent = ParentTransform()) {
    world.rotation = parent->WorldRotation() * localRotation;
    parent->world.isFreshBelow = true;
  }
  // Once a refresh, whichever part a reader first asks for.
  ++world.version;
  world.isTurnStale = false;
}

void Transform::InvalidatePose() {
  // Below a pose of which nothing was read every pose is so, because reading a part of one
  // refreshes that part in all above it.
  world.isStale = true;
  if (std::exchange(world.isTurnStale, true)) return;
  // And below a pose none of whose children was read since they were marked, all are still so.
  // Moving a body every frame then visits its parts only in the frames that read them.
  if (std::exchange(world.isFreshBelow, false)) {
    for (SceneObject* child : sceneObject->ChildObjects()) child->transform->InvalidatePose();
  }
  onMoved();
}

Ref<Transform> Transform::Parent() const { return ParentTransform(); }

Ref<Transform> Transform::Root() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->Root() : transform;
}

void Transform::SetParent(Ref<Transform> parent, Keep keep) {
  if (parent.Get() == ParentTransform()) return;
  if (parent && parent->IsChildOf(this)) Fail("'{}' cannot go below itself", sceneObject->Path());
  Hierarchy::Move(*sceneObject, parent ? parent->sceneObject.Get() : nullptr,
                  Hierarchy::SceneOf(*sceneObject), keep);
}

bool Transform::IsChildOf(Ref<Transform> ancestor) const {
  const Transform* parent = ParentTransform();
  return ancestor == this || (parent && parent->IsChildOf(ancestor));
}

int Transform::ChildCount() const { return sceneObject->ChildObjects().size(); }

Ref<Transform> Transform::Child(int index) const {
  if (index < 0 || index >= ChildCount()) Fail("'{}' has no child {}", sceneObject->Path(), index);
  return sceneObject->ChildObjects()[index]->transform;
}

std::vector<Ref<Transform>> Transform::Children() const {
  std::vector<Ref<Transform>> children;
  for (const SceneObject* child : sceneObject->ChildObjects()) children.push_back(child->transform);
  return children;
}

Ref<Transform> Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const SceneObject* child : sceneObject->ChildObjects()) {
    if (child->Name() != path.substr(0, slash)) continue;
    if (slash == path.npos) return child->transform;
    if (const Ref<Transform> found = child->transform->Find(path.substr(slash + 1))) return found;
  }
  return {};
}

int Transform::SiblingIndex() const {
  const std::vector<SceneObject*>* siblings = Hierarchy::SiblingsOf(*sceneObject);
  return siblings ? std::ranges::find(*siblings, sceneObject.Get()) - siblings->begin() : 0;
}

void Transform::SetSiblingIndex(int index) { Hierarchy::Reorder(*sceneObject, index); }

template const Type& TypeOf<Ref<Transform>>();

}  // namespace engine
