/*
 * Evaluates a formula stored inside its component, reparsing whenever the text differs from the
 * one last parsed. Every evaluator first goes through the same preparation, which refreshes the
 * tree and writes the arguments into its parameters, then reads the tree and converts the result.
 * Parse failures are handed back as text, and evaluation turns them into exceptions.
 */
#include "game/campaigngen/expressions/expression_serialized.h"

#include <algorithm>

#include "engine/core/log.h"

namespace skerwind::InspectorExpressions {

DECLARE(ExpressionSerialized) { FIELDS(expression); }

std::string MissingArgumentMessage(std::string_view detail) {
  return fmt::format("Argument cannot be null.\nParameter name: {}", detail);
}

void ExpressionSerialized::ParseExpression(std::optional<std::string>& error) {
  try {
    if (expression.empty())
      throw std::invalid_argument(MissingArgumentMessage("Expression is not set"));
    Consts consts = Constants();
    Funcs funcs = Functions();
    e = InspectorExpressions::Expression::Parse(expression, consts, funcs);
    // Remembered so that the next evaluation can tell an edited text from the one this tree was
    // built from.
    lastExpression = expression;
    const std::span<const std::string> names = ParameterNames();
    for (const auto& [name, parameter] : e->Parameters) {
      if (std::ranges::find(names, name) != names.end()) continue;
      throw std::invalid_argument(
          MissingArgumentMessage(name + " not found in Available parameters"));
    }
    error.reset();
  } catch (const std::exception& exception) {
    error = exception.what();
  }
}

std::optional<std::string> ExpressionSerialized::TryParseExpression() {
  // Starts as an empty string, not as none; a successful parse resets it, so callers get none on
  // success and the message on failure.
  std::optional<std::string> error = std::string();
  ParseExpression(error);
  return error;
}

void ExpressionSerialized::Validate() {
  const std::optional<std::string> error = TryParseExpression();
  if (error && !error->empty()) Log::Error("{}", *error);
}

void ExpressionSerialized::PrepareEvaluation(std::span<const double> values) {
  if (!e || expression != lastExpression) {
    std::optional<std::string> error;
    ParseExpression(error);
    if (error) throw std::runtime_error("LogicExpression evaluate error: " + *error);
  }
  const std::span<const std::string> names = ParameterNames();
  // Values are matched to names by position, so the count must agree even when the text uses fewer
  // parameters.
  if (values.size() != names.size()) {
    throw std::invalid_argument(MissingArgumentMessage(fmt::format(
        "Incorrect parameters count passed: {} but need {}", values.size(), names.size())));
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const auto found = e->Parameters.find(names[i]);
    if (found != e->Parameters.end()) found->second->Set(values[i]);
  }
}

float ExpressionSerialized::EvaluateFloat(std::span<const double> values) {
  PrepareEvaluation(values);
  return static_cast<float>(e->Value());
}

double ExpressionSerialized::EvaluateDouble(std::span<const double> values) {
  PrepareEvaluation(values);
  return e->Value();
}

bool ExpressionSerialized::EvaluateBool(std::span<const double> values) {
  PrepareEvaluation(values);
  // Only exactly 1 counts as true: a formula worth 2 or 0.5 gives false, in line with "||" and
  // "?".
  return e->Value() == 1.0;
}

}  // namespace skerwind::InspectorExpressions
