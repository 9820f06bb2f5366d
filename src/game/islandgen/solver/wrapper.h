#pragma once

#include <vector>

#include "game/islandgen/rules/hooks.h"

namespace skerwind {

/// A placement as one wave uses it: with its weight and the hooks that the set rules put on it.
class Wrapper {
 public:
  explicit Wrapper(const Placement& placement) : placement(placement) {}

  /// Adds `rule`, which must outlive the wave, to the list of each hook that it serves.
  template <class Rule>
  void FillRules(Rule& rule) {
    AddIfServed(onLast, rule);
    AddIfServed(onPlaced, rule);
    AddIfServed(onRemoved, rule);
    AddIfServed(modifyScore, rule);
    AddIfServed(allowPlacement, rule);
    AddIfServed(onDominoAdded, rule);
  }

  const Placement& placement;
  float defaultScore = 1;
  std::vector<IOnLast*> onLast;
  std::vector<IOnPlaced*> onPlaced;
  std::vector<IOnRemoved*> onRemoved;
  std::vector<IModifyScore*> modifyScore;
  std::vector<IAllowPlacement*> allowPlacement;
  std::vector<IOnDominoCreated*> onDominoAdded;

 private:
  template <class Hook, class Rule>
  static void AddIfServed(std::vector<Hook*>& hooks, Rule& rule) {
    if (Hook* hook = dynamic_cast<Hook*>(&rule)) hooks.push_back(hook);
  }
};

}  // namespace skerwind
