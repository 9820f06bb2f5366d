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

namespace detail {

/// The roots of the loaded scenes and then of the lasting one, in order, but for the inactive ones
/// when those are skipped. Out of line, so that a file that searches for a `T` compiles only that.
std::vector<Ref<SceneObject>> SearchedRoots(Inactive inactive);

}  // namespace detail

/// Every `T` in the loaded scenes and then the lasting one, in hierarchy order.
template <class T>
std::vector<Ref<T>> FindAll(Inactive inactive = Inactive::Skip) {
  std::vector<Ref<T>> found;
  std::vector<Ref<T>> below;
  for (const Ref<SceneObject>& root : detail::SearchedRoots(inactive)) {
    root->GetComponentsInChildren<T>(below, inactive);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

/// The first of `FindAll`, found without listing the rest.
template <class T>
Ref<T> FindFirst(Inactive inactive = Inactive::Skip) {
  for (const Ref<SceneObject>& root : detail::SearchedRoots(inactive)) {
    if (Ref<T> found = root->GetComponentInChildren<T>(inactive)) return found;
  }
  return {};
}

}  // namespace engine
