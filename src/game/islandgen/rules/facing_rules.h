#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Keeps a module from standing beside a copy of itself that faces the same way.
class CaveRule : public HookRule, public IOnPlaced {
 public:
  REFLECT(CaveRule, SetRule);

  bool OnPlaced(Domino& placed, MultiWave& wave) override;
};

/// As `CaveRule`. It also limits how many columns of the grid the set takes, the fewer the taller
/// and narrower the grid is, and allows only one piece high up.
class WaterfallRule : public SetRule {
 public:
  REFLECT(WaterfallRule, SetRule);

  void GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) override;
};

}  // namespace skerwind
