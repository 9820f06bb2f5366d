#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Caps how often the set is placed on an island. The first is always allowed.
class MaxCount : public SetRule {
 public:
  REFLECT(MaxCount, SetRule);

  enum class Mode {
    Self,  ///< Each placement counts for itself, and ends its module when it gets there.
    Set,
  };

  void GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) override;

  Mode mode = Mode::Set;
  int maxCount = 4;
  float widthCoefficient = 0;   ///< Added for each cell of the grid's width.
  float heightCoefficient = 0;  ///< Added for each layer.
};

}  // namespace skerwind
