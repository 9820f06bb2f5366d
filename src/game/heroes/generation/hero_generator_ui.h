#pragma once

#include "engine/core/component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace skerwind {

/// The generator of heroes' looks and rosters in the "HeroGeneration" scene.
class HeroGeneratorUI : public Component, public IGameSetup {
 public:
  REFLECT(HeroGeneratorUI, Component);

  /// Set once its scene is active and set up; the boot waits for it.
  static inline Ref<HeroGeneratorUI> instance;

  void OnGameAwake() override;
};

}  // namespace skerwind
