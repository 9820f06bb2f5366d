#pragma once

#include <vector>

#include "game/islandgen/modules/module_set.h"

namespace skerwind {

/// A designer's note of which sets belong together. The game does not read it.
struct RuleSet {
  struct RuleSettings {
    REFLECT_FIELDS(RuleSettings, moduleSet, overrideMode);

    Ref<ModuleSet> moduleSet;
    ModuleSet::Mode overrideMode = ModuleSet::Mode::Enabled;
  };

  REFLECT_FIELDS(RuleSet, ruleSettings);

  std::vector<RuleSettings> ruleSettings;
};

class RuleSetBehaviour : public Component, public IDrawGizmos {
 public:
  REFLECT(RuleSetBehaviour, Component);

  void OnDrawGizmos() override;
  void OnDrawGizmosSelected() override;

  Color color = kYellow;
  RuleSet ruleSet;
};

}  // namespace skerwind
