#include "game/gameflow/boot/game_setup.h"

#include "game/gameflow/game_setup_hook.h"

namespace skerwind {

DECLARE(GameSetup) {}

void GameSetup::OnCreate() {
  // A failure stops the round here, as it would any set-up: later ones must not run on a half-made
  // game.
  for (const Ref<IGameSetup>& hook : GetComponentsInChildren<IGameSetup>(Inactive::Include)) {
    hook->OnGameAwake();
  }
}

}  // namespace skerwind
