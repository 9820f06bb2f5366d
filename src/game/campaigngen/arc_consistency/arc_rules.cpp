/*
 * Decides whether a value can still stand, by searching for one combination of values that
 * satisfies the rule. Setup makes an arc for each domain that the rule reads, so the solver can
 * test each of them. Valid then takes lists from Domain::GetValues, where the variable under test
 * gives just the tested value, and stops at the first combination that fits. The cost can grow
 * with the product of the list sizes.
 */
#include "game/campaigngen/arc_consistency/arc_rules.h"

#include <algorithm>
#include <functional>

#include "game/campaigngen/arc_consistency/domain.h"

namespace skerwind::ArcConsistency {

DECLARE(ArcRuleEnumerable) { FIELDS(addDomainsFrom, domains); }
DECLARE(ArcRule1) { FIELDS(condition, a); }
DECLARE(ArcRule2) { FIELDS(condition, a, b); }
DECLARE(ArcRule3) { FIELDS(condition, a, b, c); }
DECLARE(ArcRuleN) { FIELDS(finalCondition, whileCondition, iterator); }
DECLARE(ArcRuleN1) { FIELDS(condition, iterator, a); }
DECLARE(ArcRuleRelation) { FIELDS(mode); }
DECLARE(ArcRuleSum) {}
DECLARE(ArcRuleSum1) { FIELDS(min, max, a); }

namespace {

void AddUnique(std::vector<Ref<Domain>>& list, const Ref<Domain>& domain) {
  if (std::ranges::find(list, domain) == list.end()) list.push_back(domain);
}

}  // namespace

void ArcRuleEnumerable::GatherDomains() {
  if (addDomainsFrom == Mode::Nowhere) return;
  // Starts at the children, so a DomainSum or DomainBool on the rule's own object is not gathered
  // among the parts it governs.
  for (SceneObject* child :
       std::vector(sceneObject->ChildObjects().begin(), sceneObject->ChildObjects().end())) {
    if (!child->IsActiveSelf()) continue;
    const std::vector<Ref<Domain>> found = addDomainsFrom == Mode::DirectChildren
                                               ? child->GetComponents<Domain>()
                                               : child->GetComponentsInChildren<Domain>();
    for (const Ref<Domain>& domain : found) AddUnique(domains, domain);
  }
}

void ArcRuleEnumerable::Setup() {
  GatherDomains();
  for (const Ref<Domain>& domain : domains) Arc::NewArc(*domain, *this);
}

void ArcRule1::Setup() { Arc::NewArc(*a, *this); }

bool ArcRule1::Valid(Domain& variable, float value) {
  return std::ranges::any_of(a->GetValues(variable, value),
                             [&](float x) { return condition.Evaluate(x); });
}

void ArcRule2::Setup() {
  Arc::NewArc(*a, *this);
  Arc::NewArc(*b, *this);
}

// With `a` {1, 2}, `b` {3} and the condition A + B == 5, testing 2 on `a` finds 2 + 3, while
// testing 1 finds nothing and that value goes.
bool ArcRule2::Valid(Domain& variable, float value) {
  for (const float x : a->GetValues(variable, value)) {
    for (const float y : b->GetValues(variable, value)) {
      if (condition.Evaluate(x, y)) return true;
    }
  }
  return false;
}

void ArcRule3::Setup() {
  Arc::NewArc(*a, *this);
  Arc::NewArc(*b, *this);
  Arc::NewArc(*c, *this);
}

bool ArcRule3::Valid(Domain& variable, float value) {
  // Each list is read afresh, since the one-value list of the variable is shared.
  for (const float x : std::vector(a->GetValues(variable, value))) {
    for (const float y : std::vector(b->GetValues(variable, value))) {
      for (const float z : c->GetValues(variable, value)) {
        if (condition.Evaluate(x, y, z)) return true;
      }
    }
  }
  return false;
}

bool ArcRuleN::Valid(Domain& variable, float value) { return Fold(variable, value, 0, 0); }

bool ArcRuleN::Fold(Domain& variable, float value, float total, size_t index) {
  const float count = static_cast<float>(index);
  // Checked before each step and once more before the final condition. With domains {1, 2} and
  // {3}, a summing iterator and Total <= 4 here, testing 2 on the first gives totals 0, 2, 5 and
  // fails; testing 1 gives 0, 1, 4 and goes on to `finalCondition`.
  if (!whileCondition.Evaluate(total, count)) return false;
  if (index == domains.size()) return finalCondition.Evaluate(total, count);
  for (const float v : std::vector(domains[index]->GetValues(variable, value))) {
    if (Fold(variable, value, iterator.Evaluate(total, v), index + 1)) return true;
  }
  return false;
}

void ArcRuleN1::Setup() {
  ArcRuleEnumerable::Setup();
  Arc::NewArc(*a, *this);
}

bool ArcRuleN1::Valid(Domain& variable, float value) {
  for (const float x : std::vector(a->GetValues(variable, value))) {
    if (Fold(variable, value, x, 0, 0)) return true;
  }
  return false;
}

bool ArcRuleN1::Fold(Domain& variable, float value, float x, float total, size_t index) {
  if (index == domains.size()) {
    return condition.Evaluate(x, total, static_cast<float>(domains.size()));
  }
  for (const float v : std::vector(domains[index]->GetValues(variable, value))) {
    if (Fold(variable, value, x, iterator.Evaluate(x, total, v), index + 1)) return true;
  }
  return false;
}

void ArcRuleRelation::Setup() {
  a = GetComponent<DomainBool>();
  ArcRuleEnumerable::Setup();
  Arc::NewArc(*a, *this);
}

bool ArcRuleRelation::Valid(Domain& variable, float value) {
  // While 0 is still possible for `a`, the rule asks nothing of the listed domains.
  if (std::ranges::find(a->GetValues(variable, value), 0.0f) !=
      a->GetValues(variable, value).end()) {
    return true;
  }
  switch (mode) {
    case Mode::NeedsOne:
      // With `a` {1} and listed domains {0} and {0, 1}, testing 0 on the second leaves no 1 in
      // either, so 0 goes and that domain is settled at 1.
      return std::ranges::any_of(domains, [&](const Ref<Domain>& domain) {
        const std::vector<float>& held = domain->GetValues(variable, value);
        return std::ranges::find(held, 1.0f) != held.end();
      });
    case Mode::CantHaveAny:
      // An open domain {0, 1} passes; testing 1 on it makes its list {1}, so 1 goes.
      return std::ranges::none_of(domains, [&](const Ref<Domain>& domain) {
        return std::ranges::all_of(domain->GetValues(variable, value),
                                   [](float v) { return v == 1; });
      });
  }
  return true;
}

void ArcRuleSum::Setup() {
  domainSum = GetComponent<DomainSum>();
  // Added during rule set-up, before the solver collects domains, so the new one is solved too.
  if (!domainSum) domainSum = sceneObject->AddComponent<DomainSum>();
  ArcRuleEnumerable::Setup();
  Arc::NewArc(*domainSum, *this);
}

bool ArcRuleSum::Valid(Domain& variable, float value) {
  for (const float t : std::vector(domainSum->GetValues(variable, value))) {
    // An exact match works because DomainSum::AddSum adds the same values in the same domain
    // order, starting from 0.
    if (SumWithin(domains, variable, value, t, t, true)) return true;
  }
  return false;
}

void ArcRuleSum1::Setup() {
  ArcRuleEnumerable::Setup();
  Arc::NewArc(*a, *this);
}

bool ArcRuleSum1::Valid(Domain& variable, float value) {
  const float n = static_cast<float>(domains.size());
  for (const float x : std::vector(a->GetValues(variable, value))) {
    const float lo = min.Evaluate(x, n);
    const float hi = max.Evaluate(x, n);
    if (SumWithin(domains, variable, value, lo, hi, true)) return true;
  }
  return false;
}

bool SumWithin(const std::vector<Ref<Domain>>& domains, Domain& variable, float value, float lo,
               float hi, bool cut) {
  const std::function<bool(float, size_t)> search = [&](float total, size_t index) {
    if (index == domains.size()) return lo <= total && total <= hi;
    // With `hi` 5, a total of 6 is given up here; a later value of -1 could have brought it back
    // to 5, hence the need for values of at least 0.
    if (cut && total > hi) return false;
    for (const float v : domains[index]->GetValues(variable, value)) {
      if (search(total + v, index + 1)) return true;
    }
    return false;
  };
  return search(0, 0);
}

}  // namespace skerwind::ArcConsistency
