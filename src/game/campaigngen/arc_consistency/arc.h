#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/campaigngen/expressions/expression_serialized.h"
#include "game/prelude.h"

namespace skerwind::ArcConsistency {

class ArcRule;
class Domain;
class DomainBool;

/// One domain under one rule: the rule judges that domain's values. Made at run time on the
/// domain's object by the rules themselves, when the solver is set up.
class Arc : public Component {
 public:
  REFLECT(Arc, Component);

  /// Only makes it; the solver's set-up joins it to its domain and rule.
  static Ref<Arc> NewArc(Domain& domain, ArcRule& rule);
  void Setup();

  Ref<Domain> domain;
  Ref<ArcRule> rule;
  bool inWorklist = false;
};

/// A constraint. A rule that is disabled in content takes no part: it is never set up.
class ArcRule : public Component {
 public:
  REFLECT(ArcRule, Component);

  /// Makes the rule's arcs with `Arc::NewArc`.
  virtual void Setup() {}
  /// Whether `value` of `variable` still has support in the rule's other domains.
  virtual bool Valid(Domain& variable, float value) = 0;

  std::vector<Ref<Arc>> arcs;
};

/// A value to pin on a domain, tried in the order of priority, highest first.
struct Guess {
  Ref<Domain> domain;
  float value = 0;
  float priority = 0;

  float Cost() const { return -priority; }
  /// Pins the value, unless the domain is already down to one value or no longer holds it.
  bool TakeGuess() const;
};

class IGuessable {
 public:
  virtual ~IGuessable() = default;
  virtual std::vector<Guess> GetGuesses() = 0;
};

/// Guesses true for the `DomainBool` on its object, at the priority that `probability` gives for
/// one fresh draw of the global stream.
class GuessableBool : public Component, public IGuessable {
 public:
  REFLECT(GuessableBool, Component);

  struct Probability : InspectorExpressions::ExpressionSerializedOf<Probability> {
    static constexpr std::array kParameters{"Random"};
    float Evaluate(float Random) {
      return static_cast<float>(EvaluateDouble(std::array<double, 1>{Random}));
    }
    static constexpr auto kEvaluator = &Probability::Evaluate;
  };

  Ref<DomainBool> GetDomain();
  std::vector<Guess> GetGuesses() override;

  Probability probability;

 private:
  Ref<DomainBool> domain;
};

}  // namespace skerwind::ArcConsistency
