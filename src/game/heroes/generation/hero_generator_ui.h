#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/heroes/hero_voice.h"
#include "game/prelude.h"

namespace skerwind {

/// The generator of heroes' looks and rosters in the "HeroGeneration" scene.
class HeroGeneratorUI : public Component, public IGameSetup {
 public:
  REFLECT(HeroGeneratorUI, Component);

  /// Set once its scene is active and set up; the boot waits for it.
  static inline Ref<HeroGeneratorUI> instance;

  /// The first male voice, or none. A hero whose stored voice is gone speaks with it.
  static Ref<HeroVoice> FallbackVoice();

  void OnGameAwake() override;

  std::vector<Ref<HeroVoice>> maleVoices;
  std::vector<Ref<HeroVoice>> femaleVoices;
};

}  // namespace skerwind
