#pragma once

#include <memory>

#include "engine/content/scenes.h"
#include "engine/core/routine.h"
#include "game/prelude.h"

/// Brings in the scenes that the main scene does not hold. Two come at once; the five that only a
/// campaign needs stay loaded but inactive until the campaign manager first releases them.
namespace skerwind::ScenePreloader {

/// The load of each scene, or null when it was there already. Once set, a slot stays.
struct Slots {
  std::shared_ptr<SceneLoad> heroGeneration;
  std::shared_ptr<SceneLoad> credits;
  std::shared_ptr<SceneLoad> modules;
  std::shared_ptr<SceneLoad> islandGameplay;
  std::shared_ptr<SceneLoad> upgrades;
  std::shared_ptr<SceneLoad> campaignGameplay;
  std::shared_ptr<SceneLoad> campaignGeneration;
};

const Slots& Loads();

/// Asks for every scene whose slot is empty and that is not there yet. Harmless twice.
void Start();

/// Releases the held scenes, one a step, in a fixed order, and yields each load (null for an empty
/// slot). Whoever needs them all waits on each load in turn, or steps it once a frame to its end.
Routine<std::shared_ptr<SceneLoad>> Activate();

}  // namespace skerwind::ScenePreloader
