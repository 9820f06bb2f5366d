#pragma once

#include <array>
#include <vector>

#include "game/campaigngen/arc_consistency/arc.h"

namespace skerwind::ArcConsistency {

class DomainBool;
class DomainSum;

/// A rule whose domains are a list, extended at set-up from the rule's children.
class ArcRuleEnumerable : public ArcRule {
 public:
  REFLECT(ArcRuleEnumerable, ArcRule);

  enum class Mode { DirectChildren, AllChildren, Nowhere };

  /// Gathers the domains and makes an arc for each.
  void Setup() override;

  Mode addDomainsFrom = Mode::DirectChildren;
  std::vector<Ref<Domain>> domains;  ///< Those listed in content come first.

 protected:
  void GatherDomains();
};

/// `condition` over the value of `a`.
class ArcRule1 : public ArcRule {
 public:
  REFLECT(ArcRule1, ArcRule);

  struct Condition : InspectorExpressions::ExpressionSerializedOf<Condition> {
    static constexpr std::array kParameters{"A"};
    bool Evaluate(float A) { return EvaluateBool(std::array<double, 1>{A}); }
    static constexpr auto kEvaluator = &Condition::Evaluate;
  };

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  Condition condition;
  Ref<Domain> a;
};

/// `condition` over the values of `a` and `b`.
class ArcRule2 : public ArcRule {
 public:
  REFLECT(ArcRule2, ArcRule);

  struct Condition : InspectorExpressions::ExpressionSerializedOf<Condition> {
    static constexpr std::array kParameters{"A", "B"};
    bool Evaluate(float A, float B) { return EvaluateBool(std::array<double, 2>{A, B}); }
    static constexpr auto kEvaluator = &Condition::Evaluate;
  };

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  Condition condition;
  Ref<Domain> a;
  Ref<Domain> b;
};

/// `condition` over the values of `a`, `b` and `c`.
class ArcRule3 : public ArcRule {
 public:
  REFLECT(ArcRule3, ArcRule);

  struct Condition : InspectorExpressions::ExpressionSerializedOf<Condition> {
    static constexpr std::array kParameters{"A", "B", "C"};
    bool Evaluate(float A, float B, float C) {
      return EvaluateBool(std::array<double, 3>{A, B, C});
    }
    static constexpr auto kEvaluator = &Condition::Evaluate;
  };

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  Condition condition;
  Ref<Domain> a;
  Ref<Domain> b;
  Ref<Domain> c;
};

/// A fold over the domains: `iterator` makes the running `Total` from each `Value`,
/// `whileCondition` must hold before every step, and `finalCondition` at the end.
class ArcRuleN : public ArcRuleEnumerable {
 public:
  REFLECT(ArcRuleN, ArcRuleEnumerable);

  struct Condition : InspectorExpressions::ExpressionSerializedOf<Condition> {
    static constexpr std::array kParameters{"Total", "Count"};
    bool Evaluate(float Total, float Count) {
      return EvaluateBool(std::array<double, 2>{Total, Count});
    }
    static constexpr auto kEvaluator = &Condition::Evaluate;
  };
  struct Iterator : InspectorExpressions::ExpressionSerializedOf<Iterator> {
    static constexpr std::array kParameters{"Total", "Value"};
    float Evaluate(float Total, float Value) {
      return EvaluateFloat(std::array<double, 2>{Total, Value});
    }
    static constexpr auto kEvaluator = &Iterator::Evaluate;
  };

  bool Valid(Domain& variable, float value) override;

  Condition finalCondition;
  Condition whileCondition;
  Iterator iterator;

 private:
  bool Fold(Domain& variable, float value, float total, size_t index);
};

/// A fold over the domains that also sees the value `A` of `a`.
class ArcRuleN1 : public ArcRuleEnumerable {
 public:
  REFLECT(ArcRuleN1, ArcRuleEnumerable);

  struct Condition : InspectorExpressions::ExpressionSerializedOf<Condition> {
    static constexpr std::array kParameters{"A", "Total", "Count"};
    bool Evaluate(float A, float Total, float Count) {
      return EvaluateBool(std::array<double, 3>{A, Total, Count});
    }
    static constexpr auto kEvaluator = &Condition::Evaluate;
  };
  struct Iterator : InspectorExpressions::ExpressionSerializedOf<Iterator> {
    static constexpr std::array kParameters{"A", "Total", "Variable"};
    float Evaluate(float A, float Total, float Variable) {
      return EvaluateFloat(std::array<double, 3>{A, Total, Variable});
    }
    static constexpr auto kEvaluator = &Iterator::Evaluate;
  };

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  Condition condition;
  Iterator iterator;
  Ref<Domain> a;

 private:
  bool Fold(Domain& variable, float value, float x, float total, size_t index);
};

/// When the yes-or-no domain on its own object is true, the listed domains must hold a true one
/// (`NeedsOne`) or none that is surely true (`CantHaveAny`).
class ArcRuleRelation : public ArcRuleEnumerable {
 public:
  REFLECT(ArcRuleRelation, ArcRuleEnumerable);

  enum class Mode { NeedsOne, CantHaveAny };

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  Mode mode = Mode::NeedsOne;
  Ref<DomainBool> a;
};

/// The listed domains add up to a value of the `DomainSum` on its own object, which other rules
/// can narrow. Values are taken to be at least 0.
class ArcRuleSum : public ArcRuleEnumerable {
 public:
  REFLECT(ArcRuleSum, ArcRuleEnumerable);

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  Ref<DomainSum> domainSum;
};

/// The listed domains add up to between `min` and `max`, which depend on the value `A` of `a`.
class ArcRuleSum1 : public ArcRuleEnumerable {
 public:
  REFLECT(ArcRuleSum1, ArcRuleEnumerable);

  struct SumCondition : InspectorExpressions::ExpressionSerializedOf<SumCondition> {
    static constexpr std::array kParameters{"A", "count"};
    float Evaluate(float A, float count) { return EvaluateFloat(std::array<double, 2>{A, count}); }
    static constexpr auto kEvaluator = &SumCondition::Evaluate;
  };

  void Setup() override;
  bool Valid(Domain& variable, float value) override;

  SumCondition min;
  SumCondition max;
  Ref<Domain> a;
};

/// Whether one value of each domain, the variable under test giving only `value`, totals within
/// [lo, hi]. With `cut`, a branch whose total passes `hi` is given up, as for values at least 0.
bool SumWithin(const std::vector<Ref<Domain>>& domains, Domain& variable, float value, float lo,
               float hi, bool cut);

}  // namespace skerwind::ArcConsistency
