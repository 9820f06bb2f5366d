/*
 * Gives rules their common parts: the set found on the same object at creation, the membership
 * test, and the removal of the idle candidates that pass it.
 */
#include "game/islandgen/rules/set_rule.h"

#include "game/islandgen/modules/module_set.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

DECLARE(SetRule) {}

void SetRule::OnCreate() { moduleSet = GetComponent<ModuleSet>(); }

bool SetRule::IsInSet(const Domino& domino) const {
  // The first module alone decides for the whole placement.
  return moduleSet->ContainsModule(*domino.GetPlacement().FirstModule());
}

bool SetRule::RemoveRemaining(MultiWave& wave) const {
  return wave.RemoveIdle(wave.allDominos, [&](const Domino& domino) { return IsInSet(domino); });
}

void HookRule::GetRules(MultiWave&, std::span<Wrapper* const> wrappers) {
  for (Wrapper* wrapper : wrappers) wrapper->FillRules(*this);
}

}  // namespace skerwind
