#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/reflect.h"
#include "game/campaigngen/expressions/expression.h"

namespace skerwind::InspectorExpressions {

/// A formula that a designer writes in content, over parameter names that its holder's code fixes.
/// Content writes it as its text alone: `condition: "A > B"`. The text is parsed at the first
/// evaluation and again whenever it changes.
class ExpressionSerialized {
 public:
  REFLECT(ExpressionSerialized);

  virtual ~ExpressionSerialized() = default;

  const std::string& Expression() const { return expression; }

  /// The evaluator's parameters, in its order.
  virtual std::span<const std::string> ParameterNames() const = 0;
  /// Those that are not int, float or double.
  virtual std::span<const std::string> ParameterWarnings() const = 0;
  virtual bool IsValid() const = 0;

  /// Parses and checks now. The error is empty on success.
  void ParseExpression(std::optional<std::string>& error);
  std::optional<std::string> TryParseExpression();
  /// Logs what `TryParseExpression` finds.
  void Validate();

  virtual Consts Constants() const { return Utils::BaseConstants(); }
  virtual Funcs Functions() const { return Utils::BaseFunctions(); }

  std::string expression;

 protected:
  /// Throws when the text does not parse or names an unknown parameter (that, only the first time:
  /// then the name reads as 0), and when the count of values is not that of the parameters.
  void PrepareEvaluation(std::span<const double> values);
  float EvaluateFloat(std::span<const double> values);
  double EvaluateDouble(std::span<const double> values);
  /// True only for exactly 1.
  bool EvaluateBool(std::span<const double> values);

 private:
  std::shared_ptr<InspectorExpressions::Expression> e;
  std::string lastExpression;
};

/// "Argument cannot be null." and the detail, as the missing-argument errors read.
std::string MissingArgumentMessage(std::string_view detail);

/// The base of one kind of formula. `T` names its evaluator's parameters in `kParameters` and
/// points `kEvaluator` at the evaluator, a method that passes its arguments in that order:
///
///     struct Condition : ExpressionSerializedOf<Condition> {
///       static constexpr std::array kParameters{"A", "B"};
///       bool Evaluate(float A, float B) { return EvaluateBool(std::array<double, 2>{A, B}); }
///       static constexpr auto kEvaluator = &Condition::Evaluate;
///     };
template <class T>
class ExpressionSerializedOf : public ExpressionSerialized {
 public:
  ExpressionSerializedOf() = default;
  explicit ExpressionSerializedOf(std::string text) { expression = std::move(text); }

  std::span<const std::string> ParameterNames() const override { return Setup().names; }
  std::span<const std::string> ParameterWarnings() const override { return Setup().warnings; }
  bool IsValid() const override { return Setup().valid; }

 private:
  struct ClassSetup {
    std::vector<std::string> names;
    std::vector<std::string> warnings;
    bool valid = false;
  };

  template <class Result, class Owner, class... Parameters>
  static ClassSetup SetupFrom(Result (Owner::*)(Parameters...)) {
    static_assert(sizeof...(Parameters) == T::kParameters.size(),
                  "an evaluator names each of its parameters");
    constexpr std::array<bool, sizeof...(Parameters)> numeric{
        (std::is_same_v<Parameters, int> || std::is_same_v<Parameters, float> ||
         std::is_same_v<Parameters, double>)...};
    ClassSetup setup;
    for (size_t i = 0; i < T::kParameters.size(); ++i) {
      setup.names.emplace_back(T::kParameters[i]);
      if (!numeric[i]) setup.warnings.emplace_back(T::kParameters[i]);
    }
    setup.valid = true;
    return setup;
  }

  static const ClassSetup& Setup() {
    static_assert(std::is_base_of_v<ExpressionSerializedOf, T>, "a formula recurs itself");
    static const ClassSetup setup = SetupFrom(T::kEvaluator);
    return setup;
  }
};

}  // namespace skerwind::InspectorExpressions
