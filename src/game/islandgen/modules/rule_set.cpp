/*
 * Draws a rule set as gizmos: a sphere at its object and, when selected, the boxes of its sets,
 * red where disabled.
 */
#include "game/islandgen/modules/rule_set.h"

namespace skerwind {

DECLARE(RuleSetBehaviour) { FIELDS(color, ruleSet); }

void RuleSetBehaviour::OnDrawGizmos() {
  Gizmos::color = color * 2.0f;
  Gizmos::DrawSphere(transform->Position(), 1);
}

void RuleSetBehaviour::OnDrawGizmosSelected() {
  for (const auto& [moduleSet, overrideMode] : ruleSet.ruleSettings) {
    if (moduleSet) moduleSet->DrawBoxes(overrideMode == ModuleSet::Mode::Disabled ? kRed : color);
  }
}

}  // namespace skerwind
