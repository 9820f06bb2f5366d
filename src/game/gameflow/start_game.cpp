#include "game/gameflow/start_game.h"

#include "engine/content/scenes.h"
#include "game/profile/profile.h"

namespace skerwind {

void StartGame(std::span<const std::string> commandLine) {
  Profile::GameInit();
  Scenes::Load("Boot");
}

}  // namespace skerwind
