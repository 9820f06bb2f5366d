/*
 * Creates empty children, finishes copies and transfers component state. The `AddEmptyChild`
 * overloads fill in defaults and end in the one that takes a scale; the `Transform` ones go
 * through the parent's object and hand back the child's transform. `AdoptCopy` and `CopyState` do
 * the type-independent work for the templates `InstantiateChild` and `CloneTo`.
 */
#include "game/foundation/scene/scene_object_extensions.h"

#include "engine/canvas/rect_transform.h"
#include "engine/text/localization.h"

namespace skerwind {
inline namespace SceneObjectExtensions {

Ref<SceneObject> AddEmptyChild(Ref<SceneObject> parent, std::string name) {
  return AddEmptyChild(parent, kZero, kNoRotation, std::move(name));
}

Ref<SceneObject> AddEmptyChild(Ref<SceneObject> parent, Vec3 localPosition, Quat localRotation,
                               std::string name) {
  return AddEmptyChild(parent, localPosition, localRotation, kOne, std::move(name));
}

Ref<SceneObject> AddEmptyChild(Ref<SceneObject> parent, Vec3 localPosition, Quat localRotation,
                               Vec3 localScale, std::string name) {
  const Ref<SceneObject> child =
      SceneObject::Create(name.empty() ? "Object" : std::move(name), parent->transform);
  // The child already has its parent, so these values are in the parent's space.
  child->transform->SetLocalPosition(localPosition);
  child->transform->SetLocalRotation(localRotation);
  child->transform->SetLocalScale(localScale);
  return child;
}

Ref<Transform> AddEmptyChild(Ref<Transform> parent, std::string name) {
  return AddEmptyChild(parent->sceneObject, std::move(name))->transform;
}

Ref<Transform> AddEmptyChild(Ref<Transform> parent, Vec3 localPosition, Quat localRotation,
                             std::string name) {
  return AddEmptyChild(parent->sceneObject, localPosition, localRotation, std::move(name))
      ->transform;
}

void AdoptCopy(Ref<SceneMember> parent, Ref<SceneObject> copy, std::string name) {
  const bool onCanvas = static_cast<bool>(parent->transform.As<RectTransform>());
  // Take a copy made at x = 5 and an unrotated, unscaled parent at x = 10: the copy stays at 5 in
  // the world, so its local x becomes -5. Under a canvas rectangle the local 5 is kept instead.
  copy->transform->SetParent(parent->transform, onCanvas ? Keep::LocalPose : Keep::WorldPose);
  if (!name.empty()) copy->SetName(std::move(name));
}

void SetEditorNameLocalized(Ref<SceneMember> object, std::string_view term) {
  object->sceneObject->SetName(Localization::Translate(term));
}

}  // namespace SceneObjectExtensions

inline namespace EngineComponentExtensions {

void CopyState(Component& original, Component& target) {
  CopyFields(original, target);
  // The flag goes last, so whatever enabling sets off finds the fields already copied.
  target.SetEnabled(original.IsEnabled());
}

}  // namespace EngineComponentExtensions
}  // namespace skerwind
