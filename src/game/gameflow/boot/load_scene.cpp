/*
 * Loads two scenes side by side but holds both back, so that they activate in a fixed order: the
 * main scene, then, once `GameMaster` has an instance, the hero scene. The boot screen fades
 * between that and the wait for `HeroGeneratorUI`. If the main scene was there already, its waits
 * and the fade are skipped.
 */
#include "game/gameflow/boot/load_scene.h"

#include "engine/content/content.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/foundation/scene/extra_scene_manager.h"
#include "game/gameflow/boot/game_master.h"
#include "game/heroes/generation/hero_generator_ui.h"

namespace skerwind {

/// The boot brings these in.
const RequireContent kRequired[] = {{RequireContent::Kind::Scene, "DarovAzizudu"},
                                    {RequireContent::Kind::Scene, "HeroGeneration"}};

DECLARE(LoadScene) {}

Routine<> LoadScene::LoadSceneRoutine() {
  const std::shared_ptr<SceneLoad> mainScene =
      ExtraSceneManager::LoadSceneIfNotLoadedAsync("DarovAzizudu");
  const std::shared_ptr<SceneLoad> heroScene =
      ExtraSceneManager::LoadSceneIfNotLoadedAsync("HeroGeneration");
  if (heroScene) heroScene->allowActivation = false;

  if (mainScene) {
    mainScene->allowActivation = false;
    while (mainScene->Progress() < SceneLoad::kHeldProgress) co_yield NextFrame{};
    mainScene->allowActivation = true;
    while (!GameMaster::Instance()) co_yield NextFrame{};
    if (heroScene) heroScene->allowActivation = true;
    co_yield NextFrame{};
    co_await FadeOut();
  }
  // Needed when there was no main scene to load; after the branch above it changes nothing.
  if (heroScene) heroScene->allowActivation = true;
  while (!HeroGeneratorUI::instance) co_yield NextFrame{};

  sceneObject->SetActive(false);
  // Comes last, as the unloaded scene holds this component.
  Scenes::Unload(sceneObject->GetScene()->Name());
}

Routine<> LoadScene::FadeOut() {
  // On unscaled time, so that the screen goes in a fifth of a second whatever the game's pace.
  const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
  group->interactable = false;
  while (group->alpha > 0) {
    co_yield NextFrame{};
    // From an alpha of 1 at 60 frames a second, each frame takes 5/60, so about 12 frames.
    group->alpha -= kFadeOutPerSecond * Time::UnscaledDelta();
  }
}

}  // namespace skerwind
