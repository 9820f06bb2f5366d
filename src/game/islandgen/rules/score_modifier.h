#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Weights the set. The weights of all the sets that a module is in multiply.
class ScoreModifier : public SetRule {
 public:
  REFLECT(ScoreModifier, SetRule);

  void GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) override;

  float score = 1;
};

}  // namespace skerwind
