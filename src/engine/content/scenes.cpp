/*
 * Brings scenes in at once or over several frames. Both ways look the name up in the catalog
 * before creating the scene, then populate and activate it. Background loads wait in one static
 * list, which the Begin phase advances and the Reset phase empties.
 */
#include "engine/content/scenes.h"

#include "engine/content/internal/catalog.h"
#include "engine/core/world.h"

namespace engine {

/// Takes each background load through its two stages, a frame apart.
class SceneLoader {
 public:
  static std::shared_ptr<SceneLoad> Begin(Ref<Scene> scene) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = scene;
    return loads.emplace_back(std::move(load));
  }

  static void AdvanceAll() {
    // Activating a scene may ask for more.
    for (const std::shared_ptr<SceneLoad>& load : std::vector(loads)) Advance(*load);
    // A load begun during the pass is not in the copy, so it stays here untouched until the next
    // one.
    std::erase_if(loads, [](const auto& load) { return load->IsDone(); });
  }

  static void Forget() { loads.clear(); }

 private:
  static void Advance(SceneLoad& load) {
    // The scene was destroyed while it was loading, so there is nothing left to activate.
    if (!load.scene) {
      load.progress = 1;
    } else if (load.progress < SceneLoad::kHeldProgress) {
      load.progress = SceneLoad::kHeldProgress;
      // Success returns here at the held progress, so activation comes in a later pass at the
      // earliest.
      if (Guarded({}, [&] { Catalog::Get().Populate(*load.scene); })) return;
      DestroyNow(load.scene);
      load.progress = 1;
    } else if (load.allowActivation) {
      load.scene->Activate();
      load.progress = 1;
    }
  }

  static inline std::vector<std::shared_ptr<SceneLoad>> loads;
};

namespace {

const RegisterSystem kAdvanceLoads(Phase::Begin, SceneLoader::AdvanceAll);
const RegisterSystem kForgetLoads(Phase::Reset, SceneLoader::Forget);

Ref<Scene> CreateKnownScene(std::string_view name) {
  // Called only so that an unknown name throws before a scene exists.
  Catalog::Get().SceneDocument(name);
  return Scene::Create(std::string(name));
}

}  // namespace

Ref<Scene> Scenes::Load(std::string_view name) {
  const Ref<Scene> scene = CreateKnownScene(name);
  try {
    Catalog::Get().Populate(*scene);
  } catch (...) {
    // Without this, a half-populated scene would stay behind.
    DestroyNow(scene);
    throw;
  }
  scene->Activate();
  return scene;
}

std::shared_ptr<SceneLoad> Scenes::LoadInBackground(std::string_view name) {
  return SceneLoader::Begin(CreateKnownScene(name));
}

void Scenes::Unload(std::string_view name) { Destroy(Scene::Find(name)); }

}  // namespace engine
