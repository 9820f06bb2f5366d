#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/reflect.h"
#include "game/campaigngen/expressions/expression.h"

namespace skerwind::InspectorExpressions {

/// A formula kept as an asset of its own, rather than inside the component that evaluates it. Its
/// text is parsed once, at the first evaluation; a text that was never written (not an empty one)
/// is "not set".
class ExpressionObject {
 public:
  REFLECT(ExpressionObject);

  virtual ~ExpressionObject() = default;

  virtual std::span<const std::string> ParameterNames() const = 0;
  virtual std::span<const std::string> ParameterWarnings() const = 0;
  virtual bool IsValid() const = 0;
  /// Parses and checks now. The error is none on success.
  virtual void ParseExpression(std::optional<std::string>& error);
  virtual Consts Constatns() const { return Utils::BaseConstants(); }
  virtual Funcs Functions() const { return Utils::BaseFunctions(); }

  std::optional<std::string> expression;

 protected:
  /// The wording of the evaluation error: "LogicExpression" or "MathExpression".
  virtual std::string_view Kind() const = 0;
  /// Parses while there is no tree yet, checks the count of values and binds them.
  double Evaluate(std::span<const double> values);

 private:
  std::shared_ptr<InspectorExpressions::Expression> e;
};

namespace internal {

struct ObjectClassSetup {
  std::vector<std::string> names;
  std::vector<std::string> warnings;
  bool valid = false;
};

template <class Parameter>
constexpr bool kNumericParameter = std::is_same_v<std::remove_cvref_t<Parameter>, int> ||
                                   std::is_same_v<std::remove_cvref_t<Parameter>, float> ||
                                   std::is_same_v<std::remove_cvref_t<Parameter>, double>;

template <class Names, class... Parameters>
ObjectClassSetup ObjectSetupOf(const Names& parameterNames) {
  static_assert(sizeof...(Parameters) == std::tuple_size_v<Names>,
                "an evaluator names each of its parameters");
  constexpr std::array<bool, sizeof...(Parameters)> numeric{kNumericParameter<Parameters>...};
  ObjectClassSetup setup;
  for (size_t i = 0; i < parameterNames.size(); ++i) {
    setup.names.emplace_back(parameterNames[i]);
    if (!numeric[i]) setup.warnings.emplace_back(parameterNames[i]);
  }
  setup.valid = true;
  return setup;
}

// The evaluator may be an instance method or a static one.
template <class T, class Result, class Owner, class... Parameters>
ObjectClassSetup ObjectSetupFrom(Result (Owner::*)(Parameters...)) {
  return ObjectSetupOf<decltype(T::kParameters), Parameters...>(T::kParameters);
}
template <class T, class Result, class Owner, class... Parameters>
ObjectClassSetup ObjectSetupFrom(Result (Owner::*)(Parameters...) const) {
  return ObjectSetupOf<decltype(T::kParameters), Parameters...>(T::kParameters);
}
template <class T, class Result, class... Parameters>
ObjectClassSetup ObjectSetupFrom(Result (*)(Parameters...)) {
  return ObjectSetupOf<decltype(T::kParameters), Parameters...>(T::kParameters);
}

}  // namespace internal

/// The shared part of the two kinds: `T` declares `kParameters` and `kEvaluator` as for
/// `ExpressionSerializedOf`, and its evaluator calls `Evaluate` with its arguments in that order.
template <class T>
class ExpressionObjectOf : public ExpressionObject {
 public:
  std::span<const std::string> ParameterNames() const override { return Setup().names; }
  std::span<const std::string> ParameterWarnings() const override { return Setup().warnings; }
  bool IsValid() const override { return Setup().valid; }

  using ExpressionObject::Evaluate;

 private:
  static const internal::ObjectClassSetup& Setup() {
    static_assert(std::is_base_of_v<ExpressionObjectOf, T>, "a formula recurs itself");
    static const internal::ObjectClassSetup setup = internal::ObjectSetupFrom<T>(T::kEvaluator);
    return setup;
  }
};

/// A condition or any formula whose errors speak of a "LogicExpression".
template <class T>
class LogicExpressionObject : public ExpressionObjectOf<T> {
 protected:
  std::string_view Kind() const override { return "LogicExpression"; }
};

/// A formula whose errors speak of a "MathExpression".
template <class T>
class MathExpressionObject : public ExpressionObjectOf<T> {
 protected:
  std::string_view Kind() const override { return "MathExpression"; }
};

}  // namespace skerwind::InspectorExpressions
