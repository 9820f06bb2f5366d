#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind::ArcConsistency {

class Arc;
class ArcRuleSum;

/// One variable of the solver: the values that it may still take. Every solve starts again from
/// the values that the kind generates; rules then take values away and guesses keep one.
class Domain : public Component {
 public:
  REFLECT(Domain, Component);

  virtual std::vector<float> GenerateValues() = 0;
  std::vector<float> GetInitialValues() { return GenerateValues(); }
  void PrepareDomain();

  /// What a rule must take this domain to hold while `valueOverride` of `variableOverride` is
  /// tested: that one value for the variable itself, else the present values. Read it at once; the
  /// one-value list is reused.
  const std::vector<float>& GetValues(const Domain& variableOverride, float valueOverride);

  /// "EMPTY", or the values parted by ", ".
  std::string GetDomainString() const;
  std::string ToString() const { return Name() + " " + GetDomainString(); }

  std::vector<float> values;
  std::vector<Ref<Arc>> arcs;

 private:
  std::vector<float> overrideValue = std::vector<float>(1);
};

/// Yes or no: 0 and 1.
class DomainBool : public Domain {
 public:
  REFLECT(DomainBool, Domain);

  std::vector<float> GenerateValues() override { return {0, 1}; }

  bool DefinetlyTrue() const { return values.size() == 1 && values[0] == 1; }
  bool DefinetlyFalse() const { return values.size() == 1 && values[0] == 0; }
  bool CouldBeTrue() const;
  bool CouldBeFalse() const;
};

/// Values spread over `min` to `max`. `parameter` is the step, the values per unit, or the number
/// of intervals, by `mode`.
class DomainRange : public Domain {
 public:
  REFLECT(DomainRange, Domain);

  enum class Mode { Spacing, Frequency, Count };

  std::vector<float> GenerateValues() override;

  float Range() const { return max - min; }
  float Spacing() const;
  int Count() const;

  std::vector<float> CreateDomain_Spacing(float spacing) const;
  std::vector<float> CreateDomain_Count(int count) const;

  float min = 0;
  float max = 10;
  Mode mode = Mode::Spacing;
  float parameter = 1;  ///< Above 0; at least 1 in `Count` mode.
};

/// Every total that the domains of the `ArcRuleSum` on its object can reach together, over their
/// initial values. Costs the product of their sizes.
class DomainSum : public Domain {
 public:
  REFLECT(DomainSum, Domain);

  std::vector<float> GenerateValues() override;
  Ref<ArcRuleSum> Rule();

  static void AddSum(const std::vector<Ref<Domain>>& domains, std::vector<float>& target,
                     float total, size_t index);

 private:
  Ref<ArcRuleSum> rule;
};

}  // namespace skerwind::ArcConsistency
