#pragma once

#include <span>

#include "engine/core/component.h"
#include "game/islandgen/rules/hooks.h"

namespace skerwind {

class Module;
class ModuleSet;
class Wrapper;

/// Says where, how likely or how often the members of the set on its object stand. Several solvers
/// share a rule at once, so whatever a run changes lives in objects that the wave keeps.
class SetRule : public Component {
 public:
  REFLECT(SetRule, Component);

  void OnCreate() override;

  /// A module has joined the set, while the catalogue is prepared.
  virtual void OnPreProcess(Module& module) {}
  /// Hooks onto the set's placements, as a wave is set up.
  virtual void GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) = 0;

  bool IsInSet(const Domino& domino) const;
  /// Rules out every idle candidate of the set. False on a contradiction.
  bool RemoveRemaining(MultiWave& wave) const;

 private:
  Ref<ModuleSet> moduleSet;
};

/// A rule without state of a run, which serves its hooks itself.
class HookRule : public SetRule {
 public:
  void GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) final;
};

}  // namespace skerwind
