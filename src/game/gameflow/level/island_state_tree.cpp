/*
 * Lists the tree's state references as reflected fields, the form in which the scene can fill them
 * in.
 */
#include "game/gameflow/level/island_state_tree.h"

#include "game/gameflow/states/state.h"

namespace skerwind {

DECLARE(IslandStateTree) {
  FIELDS(root, pause, gameStates, loadout, Spawning, Selectable, Prepare, tutorial, running,
         squadSelected, touchMoveConfirm, EndOfLevel, EOLTitle, EOLCoinDispense, EOLContinue,
         EOLResult, EOLStats, gameWon);
}

}  // namespace skerwind
