#pragma once

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace skerwind {

/// The new-game panel's hint that the pad's Submit opens the inventory: shown while a pad is in
/// use and a hero card's carousel has the focus with an upgrade selected.
class NewGameInventoryPrompt : public Component, public IGameSetup {
 public:
  REFLECT(NewGameInventoryPrompt, Component);

  /// Seconds that the hint outlives a switch away from the pad.
  static constexpr float kNonPadLinger = 4;

  void OnGameAwake() override;
  void Update() override { stateRoot.Update(); }
  void OnDisable() override;

  bool IsShown() const { return codexPrompt && codexPrompt->IsActive(); }

  Ref<Transform> uiRoot;
  Ref<SceneObject> codexPromptObject;

 private:
  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> codexPrompt;
};

}  // namespace skerwind
