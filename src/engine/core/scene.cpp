/*
 * Keeps one static list of scene handles, which creation appends to and lookups read. Each access
 * to the list first drops the handles whose scene is gone. The lasting scene stays outside that
 * list, so the root search adds it by hand, at the end.
 */
#include "engine/core/scene.h"

#include "engine/core/internal/hierarchy.h"
#include "engine/core/internal/lifetime_registry.h"

namespace engine {
namespace {

std::vector<Ref<Scene>>& ListedScenes() {
  static std::vector<Ref<Scene>> scenes;
  // A handle to a destroyed scene also equals nullptr, so Find can follow what remains without a
  // test.
  std::erase(scenes, nullptr);
  return scenes;
}

Scene& MakeScene() { return static_cast<Scene&>(Lifetime::Create(ClassOf<Scene>())); }

}  // namespace

Ref<Scene> Scene::Create(std::string name) {
  Scene& scene = MakeScene();
  scene.name = std::move(name);
  return ListedScenes().emplace_back(scene);
}

std::vector<Ref<Scene>> Scene::All() { return ListedScenes(); }

Ref<Scene> Scene::Find(std::string_view name) {
  for (const Ref<Scene>& scene : ListedScenes()) {
    if (scene->name == name) return scene;
  }
  return {};
}

Ref<Scene> Scene::Lasting() {
  static Ref<Scene> lasting;
  // Also true once the scene has been destroyed, and then a new one is made.
  if (!lasting) {
    lasting = MakeScene();
    lasting->loaded = true;
  }
  return lasting;
}

std::vector<Ref<SceneObject>> Scene::Roots() const { return {roots.begin(), roots.end()}; }

std::vector<Ref<SceneObject>> detail::SearchedRoots(Inactive inactive) {
  std::vector<Ref<Scene>> scenes = Scene::All();
  scenes.push_back(Scene::Lasting());
  std::vector<Ref<SceneObject>> searched;
  for (const Ref<Scene>& scene : scenes) {
    for (const Ref<SceneObject>& root : scene->Roots()) {
      if (inactive != Inactive::Skip || root->IsActiveInHierarchy()) searched.push_back(root);
    }
  }
  return searched;
}

void Scene::Activate() {
  // Set first, so that hooks run by Settle already see IsLoaded() return true.
  loaded = true;
  Hierarchy::Settle(*this);
}

void Scene::Adopt(Ref<SceneObject> object) {
  Hierarchy::Move(*object, nullptr, this,
                  object->ParentObject() ? Keep::WorldPose : Keep::LocalPose);
}

}  // namespace engine
