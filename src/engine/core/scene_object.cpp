/*
 * Creates scene objects and switches them on and off, leaving the tree and what follows from its
 * changes to Hierarchy. A new object is placed below its parent or in the lasting scene and
 * settled before the change of children is told.
 */
#include "engine/core/scene_object.h"

#include "engine/core/internal/hierarchy.h"
#include "engine/core/type_of.h"

namespace engine {

DECLARE(SceneObject) { OPERATIONS(SetActive); }

SceneObject::SceneObject() = default;
SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent) {
  SceneObject& object = Hierarchy::MakeObject(std::move(name), ClassOf<Transform>(), true);
  Hierarchy::Place(object, parent ? parent->sceneObject.Get() : nullptr, Scene::Lasting().Get());
  Hierarchy::Settle(object);
  Hierarchy::TellChildrenChanged(object.parent);
  return object;
}

void SceneObject::SetActive(bool active) {
  // The exchange stores the flag and yields the old one, so repeating a value settles nothing.
  if (std::exchange(activeSelf, active) != active) Hierarchy::Settle(*this);
}

Ref<Scene> SceneObject::GetScene() const { return Hierarchy::SceneOf(*this); }

std::string SceneObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

template const Type& TypeOf<Ref<SceneObject>>();

}  // namespace engine
