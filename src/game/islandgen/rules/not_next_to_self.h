#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Clears a ring round each placed member, on the layer of its origin. Cells within `innerWidth`
/// are left alone, so with 0 the ring starts at the neighbours.
class NotNextToSelf : public HookRule, public IOnPlaced {
 public:
  REFLECT(NotNextToSelf, SetRule);

  /// What is cleared from the ring: copies of the module, or all of the set.
  enum class Mode { Self, Set };

  bool OnPlaced(Domino& placed, MultiWave& wave) override;

  Mode mode = Mode::Self;
  int innerWidth = 2;
  int outerWidth = 3;
};

}  // namespace skerwind
