#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/gradient.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/prelude.h"

namespace skerwind {

class ComponentMap;
class MonoHero;
class SpriteSwapper;

/// The terms of heroes' names, in the order the text lists them.
struct HeroNameTerms {
  static const std::vector<std::string>& male();
  static const std::vector<std::string>& female();
  /// The lists are read again at the next use, as after a change of language files.
  static void Reset();
};

/// The generator of heroes in the "HeroGeneration" scene: it rolls the two starting heroes of a new
/// game and makes the rest of a campaign's roster.
class HeroGeneratorUI : public Component, public IGameSetup {
 public:
  REFLECT(HeroGeneratorUI, Component);

  /// What a new roll of a starting hero asks to redraw.
  enum ChangeFlags : std::uint8_t { None = 0, Banner = 1, Portrait = 2, All = 255 };

  static constexpr int numHeroes = 10;
  static constexpr int numStartingHeroes = 2;
  static constexpr int numClassedHeroes = 4;
  static constexpr int numVeteranHeroes = 3;

  /// Set once its scene is active and set up; the boot waits for it.
  static inline Ref<HeroGeneratorUI> instance;

  /// The first male voice, or none. A hero whose stored voice is gone speaks with it.
  static Ref<HeroVoice> FallbackVoice();

  void OnGameAwake() override;

  /// A new look object below the generator, out of sight under those before it.
  Ref<MonoHero> GetStartingMonoHero();

  /// Rolls a starting hero from `seed`, stepping the seed by `ds` and then by one in that direction
  /// until the name and the hue stand apart from `otherHeroes`. Leaves the shared generator as it
  /// found it.
  void RandomizeStartingHero(Shared<HeroDefinition> heroDef,
                             const std::vector<HeroDefinition::Slot>& upgrades, bool hasDeluxe,
                             int& seed, int ds, ChangeFlags changeFlags,
                             const std::vector<Shared<HeroDefinition>>& otherHeroes);

  /// Fills the list up to `numHeroes`, a step at a time, from the shared generator. The list must
  /// outlive the routine and hold the starting heroes.
  Routine<> RandomizeOtherHeroes(std::vector<Shared<HeroDefinition>>* heroes);

  Ref<MonoHero> monoHeroPrefab;
  Ref<ComponentMap> componentMap;
  Gradient gradient;
  std::vector<Ref<HeroVoice>> maleVoices;
  std::vector<Ref<HeroVoice>> femaleVoices;
  Ref<Transform> swapSource;
  Ref<SpriteSwapper> spriteSwapper;
};

}  // namespace skerwind
