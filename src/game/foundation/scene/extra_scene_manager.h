#pragma once

#include <memory>
#include <string_view>

#include "engine/content/scenes.h"
#include "game/prelude.h"

/// Scenes by name. A scene counts as there from the moment that it is asked for.
namespace skerwind::ExtraSceneManager {

inline Ref<Scene> GetSceneByName(std::string_view name) { return Scene::Find(name); }

/// Also true while it is still loading.
inline bool SceneIsLoaded(std::string_view name) { return static_cast<bool>(Scene::Find(name)); }

inline Ref<Scene> LoadSceneIfNotLoaded(std::string_view name) {
  return SceneIsLoaded(name) ? Scene::Find(name) : Scenes::Load(name);
}

/// Null when the scene is there already.
inline std::shared_ptr<SceneLoad> LoadSceneIfNotLoadedAsync(std::string_view name) {
  return SceneIsLoaded(name) ? nullptr : Scenes::LoadInBackground(name);
}

/// Looks at the root objects only, and only once the scene has finished loading.
template <class T>
Ref<T> FindInSceneRootObjects(std::string_view name) {
  const Ref<Scene> scene = Scene::Find(name);
  if (!scene || !scene->IsLoaded()) return {};
  for (const Ref<SceneObject>& root : scene->Roots()) {
    if (const Ref<T> component = root->GetComponent<T>()) return component;
  }
  return {};
}

}  // namespace skerwind::ExtraSceneManager
