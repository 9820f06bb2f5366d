#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clone.h"
#include "game/foundation/pools/list_pool.h"
#include "game/prelude.h"

namespace skerwind {
inline namespace SceneObjectExtensions {

// An empty name keeps the one that the object would have had.

Ref<SceneObject> AddEmptyChild(Ref<SceneObject> parent, std::string name = {});
Ref<SceneObject> AddEmptyChild(Ref<SceneObject> parent, Vec3 localPosition, Quat localRotation,
                               std::string name = {});
Ref<SceneObject> AddEmptyChild(Ref<SceneObject> parent, Vec3 localPosition, Quat localRotation,
                               Vec3 localScale, std::string name = {});
Ref<Transform> AddEmptyChild(Ref<Transform> parent, std::string name = {});
Ref<Transform> AddEmptyChild(Ref<Transform> parent, Vec3 localPosition, Quat localRotation,
                             std::string name = {});

/// Moves a fresh copy under `parent` and names it, as `InstantiateChild` does.
void AdoptCopy(Ref<SceneMember> parent, Ref<SceneObject> copy, std::string name);

/// Copies an object, or a component with its object, and then moves the copy under `parent`, so its
/// creation hooks run first. The pose is a world pose, except under a canvas rectangle.
template <class T>
Ref<T> InstantiateChild(Ref<SceneMember> parent, Ref<T> original, Vec3 position, Quat rotation,
                        std::string name = {}) {
  const Ref<T> copy = Instantiate(original, position, rotation);
  if (copy) AdoptCopy(parent, copy->sceneObject, std::move(name));
  return copy;
}

/// At the world's origin, not the parent's.
template <class T>
Ref<T> InstantiateChild(Ref<SceneMember> parent, Ref<T> original, std::string name = {}) {
  return InstantiateChild(parent, original, kZero, kNoRotation, std::move(name));
}

template <class T>
Ref<T> GetOrAddComponent(Ref<SceneMember> object) {
  const Ref<T> existing = object->GetComponent<T>();
  return existing ? existing : object->AddComponent<T>();
}

template <class T>
Ref<T> GetComponentInParentIncludingInactive(Ref<SceneMember> start) {
  return start->GetComponentInParent<T>(Inactive::Include);
}

/// The first `T` of each child.
template <class T>
std::vector<Ref<T>> GetComponentsInDirectChildren(Ref<SceneMember> parent,
                                                  Inactive inactive = Inactive::Skip) {
  std::vector<Ref<T>> found;
  for (const SceneObject* child : parent->sceneObject->ChildObjects()) {
    if (inactive == Inactive::Skip && !child->IsActiveSelf()) continue;
    if (const Ref<T> component = child->GetComponent<T>()) found.push_back(component);
  }
  return found;
}

/// The first `T` of each object below `parent`, depth first, leaving out branches that are off.
template <class T>
std::vector<Ref<T>> GetActiveComponentsInChildren(Ref<SceneMember> parent) {
  std::vector<Ref<T>> found;
  for (const auto& below : parent->GetComponentsInChildren<Transform>()) {
    if (below == parent->transform) continue;
    if (const Ref<T> component = below->template GetComponent<T>()) found.push_back(component);
  }
  return found;
}

/// False for an empty handle.
inline bool IsPrefab(Ref<SceneObject> object) { return object && object->IsTemplate(); }

/// Names the object with a term's text in the current language.
void SetEditorNameLocalized(Ref<SceneMember> object, std::string_view term);

}  // namespace SceneObjectExtensions

inline namespace EngineComponentExtensions {

/// Copies the declared fields and the enabled flag.
void CopyState(Component& original, Component& target);

template <class T>
Ref<T> CloneTo(Ref<T> original, Ref<T> target) {
  CopyState(*original, *target);
  return target;
}

/// Adds a component like `original` to `object`. On an active object, its creation hook has run
/// before it gets the fields.
template <class T>
Ref<T> CloneTo(Ref<T> original, Ref<SceneObject> object) {
  return CloneTo<T>(original, static_cast<T*>(object->AddComponentOfClass(original->GetClass())));
}

}  // namespace EngineComponentExtensions

/// The engine's searches, in either direction, into lists that are pooled for each `T`: once the
/// pool is warm, an enumeration allocates nothing. Keep the result only for the loop.
namespace ComponentEnumerator {

template <class T>
class PooledEnumerator {
 public:
  static constexpr size_t kDefaultCapacity = 32;

  PooledEnumerator() : list(ListPool<Ref<T>>::GetList(kDefaultCapacity)) {}
  PooledEnumerator(PooledEnumerator&& other) noexcept : list(std::move(other.list)) {}
  PooledEnumerator& operator=(PooledEnumerator&&) = delete;
  ~PooledEnumerator() {
    if (list.capacity() > 0) ListPool<Ref<T>>::ReturnList(std::move(list));
  }

  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }
  size_t size() const { return list.size(); }
  const Ref<T>& operator[](size_t index) const { return list.at(index); }

  std::vector<Ref<T>> list;
};

/// Makes sure that `poolSize` lists of at least `capacity` wait for enumerations of `T`.
template <class T>
void Initialize(size_t capacity, size_t poolSize) {
  ListPool<Ref<T>>::Initialize(capacity, poolSize);
}

template <class T>
PooledEnumerator<T> EnumerateComponents(Ref<SceneMember> object, bool forward = true) {
  PooledEnumerator<T> found;
  object->GetComponents<T>(found.list);
  if (!forward) std::reverse(found.list.begin(), found.list.end());
  return found;
}

template <class T>
PooledEnumerator<T> EnumerateComponentsInChildren(Ref<SceneMember> object, Inactive inactive,
                                                  bool forward = true) {
  PooledEnumerator<T> found;
  object->GetComponentsInChildren<T>(found.list, inactive);
  if (!forward) std::reverse(found.list.begin(), found.list.end());
  return found;
}

}  // namespace ComponentEnumerator
}  // namespace skerwind
