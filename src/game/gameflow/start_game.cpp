#include "game/gameflow/start_game.h"

#include "engine/content/scenes.h"
#include "game/prelude.h"

namespace skerwind {

void StartGame(std::span<const std::string> commandLine) { Scenes::Load("Boot"); }

}  // namespace skerwind
