#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Makes houses of the set's members, each of which must carry a `House`. Large and high ones are
/// preferred, and each makes its like less likely nearby.
class HouseSet : public SetRule {
 public:
  REFLECT(HouseSet, SetRule);

  void OnPreProcess(Module& module) override;
  void GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) override;

  float houseSetScore = 1;  ///< The set with the highest gives an island its first house.
};

}  // namespace skerwind
