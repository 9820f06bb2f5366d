#pragma once

#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"

namespace engine {

/// The assets and templates that content holds. Each is loaded when it is first asked for, and
/// again after it was destroyed. A faulty one throws a `ContentError`.
namespace Assets {

Ref<Asset> FindOfClass(const Class& assetClass, std::string_view name);
std::vector<Ref<Asset>> AllOfClass(const Class& assetClass);

/// The asset of that name that is a `T`, or an empty handle.
template <class T>
Ref<T> Find(std::string_view name) {
  return static_cast<T*>(FindOfClass(ClassOf<T>(), name).Get());
}

/// The same, but a missing asset throws.
template <class T>
Ref<T> Get(std::string_view name) {
  const Ref<T> asset = Find<T>(name);
  if (!asset) Fail("there is no {} named '{}'", ClassOf<T>().name, name);
  return asset;
}

/// Every asset that is a `T`, in order of name.
template <class T>
std::vector<Ref<T>> All() {
  std::vector<Ref<T>> all;
  for (const Ref<Asset>& asset : AllOfClass(ClassOf<T>())) all.push_back(static_cast<T&>(*asset));
  return all;
}

/// The root object of the template of that name, or an empty handle.
Ref<SceneObject> FindTemplate(std::string_view name);

/// The `T` on a template's root object. Throws when either is missing.
template <class T = SceneObject>
Ref<T> Template(std::string_view name) {
  const Ref<SceneObject> root = FindTemplate(name);
  if (!root) Fail("there is no template named '{}'", name);
  if constexpr (std::is_same_v<T, SceneObject>) {
    return root;
  } else {
    const Ref<T> component = root->GetComponent<T>();
    if (!component) Fail("the template '{}' has no {}", name, ShortTypeName(typeid(T)));
    return component;
  }
}

}  // namespace Assets
}  // namespace engine
