#pragma once

#include <map>
#include <string>

#include "bake/sound/recipe.h"

namespace bake {

using Instruments = std::map<std::string, Value>;

/// What a layer inherits from the sound and the layers around it.
struct Take {
  const Instruments& instruments;
  Dice& dice;
  float seconds = 0;    ///< The length of a layer that has none of its own; 0 where none is known.
  float transpose = 0;  ///< Semitones, added to every pitch and filter.
  float tempo = 60;     ///< Beats a minute.
  float overlap = 0;    ///< In a loop, how much of `seconds` runs over into the next round.
};

}  // namespace bake
