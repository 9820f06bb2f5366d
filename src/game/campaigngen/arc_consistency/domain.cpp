/*
 * Holds the values that a variable may still take and generates its starting set. PrepareDomain
 * refills `values` at the start of an attempt, the solver then erases from them, and rules read
 * them through GetValues, which swaps in the value under test. A DomainSum builds its set from the
 * domains of the rule on its object.
 */
#include "game/campaigngen/arc_consistency/domain.h"

#include <algorithm>
#include <cmath>

#include "game/campaigngen/arc_consistency/arc_rules.h"

namespace skerwind::ArcConsistency {

DECLARE(Domain) { FIELDS(values); }
DECLARE(DomainBool) {}
DECLARE(DomainRange) { FIELDS(min, max, mode, parameter); }
DECLARE(DomainSum) {}

void Domain::PrepareDomain() {
  values.clear();
  const std::vector<float> initial = GenerateValues();
  values.insert(values.end(), initial.begin(), initial.end());
}

const std::vector<float>& Domain::GetValues(const Domain& variableOverride, float valueOverride) {
  if (&variableOverride != this) return values;
  if (overrideValue.empty()) overrideValue.push_back(valueOverride);
  overrideValue[0] = valueOverride;
  return overrideValue;
}

std::string Domain::GetDomainString() const {
  if (values.empty()) return "EMPTY";
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += fmt::format("{}", values[i]);
  }
  return text;
}

bool DomainBool::CouldBeTrue() const { return std::ranges::find(values, 1.0f) != values.end(); }
bool DomainBool::CouldBeFalse() const { return std::ranges::find(values, 0.0f) != values.end(); }

float DomainRange::Spacing() const {
  switch (mode) {
    case Mode::Spacing:
      return parameter;
    case Mode::Frequency:
      return 1 / parameter;
    case Mode::Count:
      return Range() / static_cast<float>(Count());
  }
  return parameter;
}

int DomainRange::Count() const {
  // Returns before asking Spacing(), which in this mode asks Count() in turn.
  if (mode == Mode::Count) return static_cast<int>(std::ceil(parameter));
  return static_cast<int>(std::ceil(Range() / Spacing()));
}

std::vector<float> DomainRange::GenerateValues() {
  switch (mode) {
    case Mode::Spacing:
      return CreateDomain_Spacing(parameter);
    case Mode::Frequency:
      return CreateDomain_Spacing(1 / parameter);
    case Mode::Count:
      return CreateDomain_Count(static_cast<int>(parameter));
  }
  return {};
}

std::vector<float> DomainRange::CreateDomain_Spacing(float spacing) const {
  std::vector<float> list;
  // A step of zero or below would never get past `max`; this form of the test also turns away NaN.
  if (!(spacing > 0)) return list;
  list.reserve(static_cast<size_t>(std::max(0.0f, std::ceil(Range() / spacing))) + 1);
  // From 0 to 10 by 4 gives 0, 4, 8: `max` is included when a step lands on it.
  for (float v = min; v <= max; v += spacing) list.push_back(v);
  return list;
}

std::vector<float> DomainRange::CreateDomain_Count(int count) const {
  std::vector<float> list;
  list.reserve(count + 1);
  // Both ends are included, so 4 intervals from 0 to 10 give five values: 0, 2.5, 5, 7.5, 10.
  for (int i = 0; i <= count; ++i) {
    const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
    list.push_back(min + (max - min) * t);
  }
  return list;
}

Ref<ArcRuleSum> DomainSum::Rule() {
  if (!rule) rule = GetComponent<ArcRuleSum>();
  return rule;
}

std::vector<float> DomainSum::GenerateValues() {
  std::vector<float> totals;
  const Ref<ArcRuleSum> sum = Rule();
  if (!sum) return totals;
  AddSum(sum->domains, totals, 0, 0);
  return totals;
}

void DomainSum::AddSum(const std::vector<Ref<Domain>>& domains, std::vector<float>& target,
                       float total, size_t index) {
  if (index == domains.size()) {
    // Domains {0, 1} and {0, 1} reach 0, 1, 1 and 2, stored as 0, 1, 2.
    if (std::ranges::find(target, total) == target.end()) target.push_back(total);
    return;
  }
  // Asks for fresh values rather than the present ones, so the order in which domains are prepared
  // does not matter.
  for (const float v : domains[index]->GenerateValues()) {
    AddSum(domains, target, v + total, index + 1);
  }
}

}  // namespace skerwind::ArcConsistency
