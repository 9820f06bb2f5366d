/*
 * Keeps one shared set of scene loads that `Start` fills and `Activate` later releases. `Start`
 * lets two scenes activate as soon as they are loaded and holds the other five; `Activate` lifts
 * the hold one scene at a time, in step with its caller. A slot is filled at most once until the
 * reset phase empties them.
 */
#include "game/gameflow/boot/scene_preloader.h"

#include "engine/content/content.h"
#include "engine/core/world.h"
#include "game/foundation/debug/scoped_stopwatch.h"
#include "game/foundation/scene/extra_scene_manager.h"

namespace skerwind::ScenePreloader {
namespace {

/// What the preloader asks for.
const RequireContent kRequired[] = {{RequireContent::Kind::Scene, "Credits"},
                                    {RequireContent::Kind::Scene, "Modules"},
                                    {RequireContent::Kind::Scene, "IslandGameplay"},
                                    {RequireContent::Kind::Scene, "Upgrades"},
                                    {RequireContent::Kind::Scene, "CampaignGameplay"},
                                    {RequireContent::Kind::Scene, "CampaignGeneration"}};

Slots slots;

const RegisterSystem kForgetLoads(Phase::Reset, [] { slots = {}; });

enum class Activation { AtOnce, Held };

// A null answer leaves the slot empty, so a later `Start` asks again for that scene, while a
// filled slot is never asked for twice.
void Request(std::shared_ptr<SceneLoad>& slot, std::string_view name, Activation activation) {
  if (slot) return;
  slot = ExtraSceneManager::LoadSceneIfNotLoadedAsync(name);
  if (slot) slot->allowActivation = activation == Activation::AtOnce;
}

}  // namespace

const Slots& Loads() { return slots; }

void Start() {
  Request(slots.heroGeneration, "HeroGeneration", Activation::AtOnce);
  Request(slots.credits, "Credits", Activation::AtOnce);
  Request(slots.modules, "Modules", Activation::Held);
  Request(slots.islandGameplay, "IslandGameplay", Activation::Held);
  Request(slots.upgrades, "Upgrades", Activation::Held);
  Request(slots.campaignGameplay, "CampaignGameplay", Activation::Held);
  Request(slots.campaignGeneration, "CampaignGeneration", Activation::Held);
}

Routine<std::shared_ptr<SceneLoad>> Activate() {
  // The stopwatch closes however the routine ends: at its end, dropped, or by an exception.
  const ScopedStopwatch stopwatch("Activate Scenes");
  // Pointers to the slots, so that each is read when its turn comes and not when the routine
  // starts.
  for (std::shared_ptr<SceneLoad>* slot : {&slots.modules, &slots.islandGameplay, &slots.upgrades,
                                           &slots.campaignGameplay, &slots.campaignGeneration}) {
    // Released before it is yielded: a caller that waits on a load still held would wait for ever.
    if (*slot) (*slot)->allowActivation = true;
    co_yield *slot;
  }
}

}  // namespace skerwind::ScenePreloader
