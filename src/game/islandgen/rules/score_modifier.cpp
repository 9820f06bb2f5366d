/*
 * Multiplies the default score of each of the set's wrappers as a wave is set up.
 */
#include "game/islandgen/rules/score_modifier.h"

#include "game/islandgen/solver/wrapper.h"

namespace skerwind {

DECLARE(ScoreModifier) { FIELDS(score); }

void ScoreModifier::GetRules(MultiWave&, std::span<Wrapper* const> wrappers) {
  for (Wrapper* wrapper : wrappers) wrapper->defaultScore *= score;
}

}  // namespace skerwind
