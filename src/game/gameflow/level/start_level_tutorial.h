#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class State;

/// The first level's opening: the island's title shows for a while, then the first wave comes.
/// Lies under the level's tutorial state.
class StartLevelTutorial : public Component, public LevelHooks::IAwake {
 public:
  REFLECT(StartLevelTutorial, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnEnable() override;

  Ref<State> titleState;
  float titleSeconds = 3;

 private:
  Routine<> TutorialRoutine();

  Ref<IslandGameplayManager> manager;
};

}  // namespace skerwind
