/*
 * Joins domains to the rules that judge them, and turns guesses into single values. NewArc sets
 * both ends of an arc; Setup then enters it in the lists of both, which the solver follows when a
 * domain shrinks.
 */
#include "game/campaigngen/arc_consistency/arc.h"

#include <algorithm>

#include "engine/math/random.h"
#include "game/campaigngen/arc_consistency/domain.h"

namespace skerwind::ArcConsistency {

DECLARE(Arc) { FIELDS(domain, rule, inWorklist); }
DECLARE(ArcRule) {}
DECLARE(GuessableBool) { FIELDS(probability); }

Ref<Arc> Arc::NewArc(Domain& domain, ArcRule& rule) {
  const Ref<Arc> arc = domain.sceneObject->AddComponent<Arc>();
  arc->domain = &domain;
  arc->rule = &rule;
  return arc;
}

void Arc::Setup() {
  domain->arcs.push_back(this);
  rule->arcs.push_back(this);
}

bool Guess::TakeGuess() const {
  std::vector<float>& values = domain->values;
  // Refusing a settled domain lets the solver move on without propagating a change that did not
  // happen.
  if (values.size() < 2 || std::ranges::find(values, value) == values.end()) return false;
  values.assign(1, value);
  return true;
}

Ref<DomainBool> GuessableBool::GetDomain() {
  if (!domain) domain = GetComponent<DomainBool>();
  return domain;
}

std::vector<Guess> GuessableBool::GetGuesses() {
  const float random = Random::Value();
  // The draw is made once for a solve; failed attempts reorder the guesses without drawing again.
  return {Guess{GetDomain(), 1, probability.Evaluate(random)}};
}

}  // namespace skerwind::ArcConsistency
