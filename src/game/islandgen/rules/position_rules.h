#pragma once

#include "game/islandgen/rules/set_rule.h"

namespace skerwind {

/// Keeps the set between two layers, both included. Each is a multiple of the grid's height plus a
/// constant.
class HeightRules : public HookRule, public IAllowPlacement {
 public:
  REFLECT(HeightRules, SetRule);

  bool AllowPlacement(Vec3 offset, const Placement& placement, const MultiWave& wave) override;

  int addMin = 0;
  float multiplyMin = 0;
  int addMax = 0;
  float multiplyMax = 1;
};

/// Keeps the set under a dome that spans the grid.
class ProfileLimits : public HookRule, public IAllowPlacement {
 public:
  REFLECT(ProfileLimits, SetRule);

  bool AllowPlacement(Vec3 offset, const Placement& placement, const MultiWave& wave) override;
};

/// Lets the set stand only as part of the walkable area.
class ForcedNavigability : public SetRule {
 public:
  REFLECT(ForcedNavigability, SetRule);

  void OnPreProcess(Module& module) override;
  void GetRules(MultiWave&, std::span<Wrapper* const>) override {}
};

}  // namespace skerwind
