#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

/// A named list of root objects. `engine/content/scenes.h` loads them from content.
class Scene final : public Object {
 public:
  /// An empty scene, listed at once. Its objects stay inactive until `Activate`.
  static Ref<Scene> Create(std::string name);

  /// Loaded or still loading, in the order in which they were asked for.
  static std::vector<Ref<Scene>> All();
  static Ref<Scene> Find(std::string_view name);

  /// Holds the objects made without a parent. It is never unloaded and is not among `All`.
  static Ref<Scene> Lasting();

  const std::string& Name() const override { return name; }
  bool IsLoaded() const { return loaded; }
  std::vector<Ref<SceneObject>> Roots() const;

  /// Marks the scene as loaded and runs the hooks of its active objects.
  void Activate();

  /// Makes `object` a root of this scene, keeping its world pose.
  void Adopt(Ref<SceneObject> object);

 private:
  friend class Hierarchy;
  friend class Lifetime;

  std::string name;
  std::vector<SceneObject*> roots;
  bool loaded = false;
};

/// Every `T` in the loaded scenes and then the lasting one, in hierarchy order.
template <class T>
std::vector<Ref<T>> FindAll(Inactive inactive = Inactive::Skip) {
  std::vector<Ref<Scene>> scenes = Scene::All();
  scenes.push_back(Scene::Lasting());
  std::vector<Ref<T>> found;
  for (const Ref<Scene>& scene : scenes) {
    for (const Ref<SceneObject>& root : scene->Roots()) {
      if (inactive == Inactive::Skip && !root->IsActiveInHierarchy()) continue;
      const std::vector<Ref<T>> below = root->GetComponentsInChildren<T>(inactive);
      found.insert(found.end(), below.begin(), below.end());
    }
  }
  return found;
}

template <class T>
Ref<T> FindFirst(Inactive inactive = Inactive::Skip) {
  const std::vector<Ref<T>> found = FindAll<T>(inactive);
  return found.empty() ? Ref<T>() : found.front();
}

}  // namespace engine
