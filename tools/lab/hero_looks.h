#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/heroes/hero_definition.h"

namespace engine {
class SceneObject;
}

namespace skerwind {
class HeroGeneratorUI;
class MonoHero;
}  // namespace skerwind

namespace lab {

/// The heroes of a new campaign of that seed, as the game rolls them: the two starting heroes from
/// the seed, the rest of the roster made from it, and traits handed out.
std::vector<skerwind::Shared<skerwind::HeroDefinition>> RollRoster(
    skerwind::HeroGeneratorUI& generator, int seed);

/// Where a roster's looks are composed, with its sheet made ready first, as a campaign's is.
engine::Ref<engine::SceneObject> MakeLookContainer(skerwind::HeroGeneratorUI& generator);

/// Composes the hero's look in the container and dresses it with its upgrades. `composingMs`, when
/// given, receives how long the composing alone took.
engine::Ref<skerwind::MonoHero> ComposeLook(skerwind::HeroGeneratorUI& generator,
                                            const engine::Ref<engine::SceneObject>& container,
                                            const skerwind::Shared<skerwind::HeroDefinition>& hero,
                                            int lookSeed, double* composingMs = nullptr);

/// The first `count` heroes of the seed's roster with their looks; loads the hero generation.
std::vector<engine::Ref<skerwind::MonoHero>> ComposeHeroLooks(int seed, int count);

}  // namespace lab
