#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/heroes/hero_voice.h"

namespace skerwind {

/// The game set-up's hero generator. So far it only holds the voices that heroes are given.
class HeroGeneratorUI : public Component {
 public:
  REFLECT(HeroGeneratorUI, Component);

  /// The first male voice, or none. A hero whose stored voice is gone speaks with it.
  static Ref<HeroVoice> FallbackVoice();

  static inline Ref<HeroGeneratorUI> instance;

  std::vector<Ref<HeroVoice>> maleVoices;
  std::vector<Ref<HeroVoice>> femaleVoices;

 protected:
  void OnCreate() override { instance = this; }
  void OnDestroy() override;
};

}  // namespace skerwind
