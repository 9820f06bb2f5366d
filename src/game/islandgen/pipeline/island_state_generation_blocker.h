#pragma once

#include "engine/core/component.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class IslandStateTree;

/// Holds island building back while a level is on, and the solver threads from the moment the
/// squads start spawning until the level leaves its selectable phase.
class IslandStateGenerationBlocker : public Component, public LevelHooks::IAwake {
 public:
  REFLECT(IslandStateGenerationBlocker, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnDestroy() override;

 private:
  void OnRootOn();
  void OnRootOff();
  void OnSpawning();
  void OnSelectableOff();
  void Unsubscribe();

  Ref<IslandStateTree> states;
};

}  // namespace skerwind
