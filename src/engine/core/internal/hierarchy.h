#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

/// Keeps the tree of scene objects whole, and tells components when they go on and off.
class Hierarchy {
 public:
  // Building blocks for loading and cloning. They run no hooks; `Settle` does that afterwards.

  /// An object with a transform of that class and no place yet, which makes it a template.
  static SceneObject& MakeObject(std::string name, const Class& transformClass, bool active);
  static Component& Append(SceneObject& object, const Class& componentClass);
  /// Makes it the last child of `parent`, or else a root of `scene`, or else a template.
  static void Place(SceneObject& object, SceneObject* parent, Scene* scene);

  /// Brings `object` and all below it in line with their flags and place, running hooks.
  static void Settle(SceneObject& object);
  static void Settle(Scene& scene);
  static void Settle(Component& component);

  /// `Place`, and then everything that a move must tell.
  static void Move(SceneObject& object, SceneObject* parent, Scene* scene, Keep keep);
  static void Reorder(SceneObject& object, int index);
  static Component& ReplaceTransform(SceneObject& object, const Class& transformClass);
  static void TellChildrenChanged(SceneObject* parent);

  /// The scale that, after `rotation`, comes closest to `matrix`.
  static Vec3 ScaleAlong(const Mat4& matrix, Quat rotation);

  static Scene* SceneOf(const SceneObject& object);
  static const std::vector<SceneObject*>* SiblingsOf(const SceneObject& object);

 private:
  using Components = std::vector<Component*>;

  static Component& MakeComponent(SceneObject& object, const Class& componentClass);
  static void UpdateFlags(SceneObject& object, Components& changed);
  static void SettleAll(Components& changed);
  static void TellParentChanged(SceneObject& object);
};

}  // namespace engine
