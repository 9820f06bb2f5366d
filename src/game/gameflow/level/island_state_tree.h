#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class State;

/// The level's own named states, set in the scene. They are nodes of the game's state tree.
class IslandStateTree : public Component {
 public:
  REFLECT(IslandStateTree, Component);

  Ref<State> root;
  Ref<State> pause;
  Ref<State> gameStates;
  Ref<State> loadout;
  Ref<State> Spawning;
  Ref<State> Selectable;
  Ref<State> Prepare;
  Ref<State> tutorial;
  Ref<State> running;
  Ref<State> squadSelected;
  Ref<State> touchMoveConfirm;
  Ref<State> EndOfLevel;
  Ref<State> EOLTitle;
  Ref<State> EOLCoinDispense;
  Ref<State> EOLContinue;
  Ref<State> EOLResult;
  Ref<State> EOLStats;
  Ref<State> gameWon;
};

}  // namespace skerwind
