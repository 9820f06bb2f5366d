#include "game/gameflow/start_game.h"

#include <random>

#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/math/random.h"
#include "game/devtools/developer_run.h"
#include "game/gameflow/boot/application_environment_init.h"
#include "game/islandgen/pipeline/island_build.h"
#include "game/profile/profile.h"

namespace skerwind {

/// The game starts from it.
const RequireContent kRequired[] = {{RequireContent::Kind::Scene, "Boot"}};

void StartGame(std::span<const std::string> commandLine, std::optional<int> randomSeed) {
  Random::Seed(randomSeed ? *randomSeed : static_cast<int>(std::random_device()()));
  ApplicationEnvironmentInit::Init(commandLine);
  Profile::GameInit();
  IslandBuild::Install();
  // A developer run may open one of the developer scenes in place of the game.
  const std::optional<std::string> scene =
      DeveloperRun::IsOn() ? DeveloperRun::SceneName() : std::nullopt;
  if (scene && DeveloperRun::IsScene(*scene)) {
    DeveloperRun::OpenScene(*scene);
  } else {
    Scenes::Load("Boot");
  }
}

}  // namespace skerwind
