/*
 * Evaluates a formula asset by parsing its text into a tree and writing numbers into that tree's
 * named parameters. The tree is kept between evaluations, so a text edited later takes effect only
 * through another explicit parse. Because the parameter nodes are shared state, evaluations of one
 * object must not overlap.
 */
#include "game/campaigngen/expressions/expression_object.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "game/campaigngen/expressions/expression_serialized.h"

namespace skerwind::InspectorExpressions {

DECLARE(ExpressionObject) { FIELDS(expression); }

void ExpressionObject::ParseExpression(std::optional<std::string>& error) {
  try {
    if (!expression) throw std::invalid_argument(MissingArgumentMessage("Expression is not set"));
    Consts consts = Constatns();
    Funcs funcs = Functions();
    e = InspectorExpressions::Expression::Parse(*expression, consts, funcs);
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

double ExpressionObject::Evaluate(std::span<const double> values) {
  if (!e) {
    std::optional<std::string> error;
    ParseExpression(error);
    if (error) throw std::runtime_error(fmt::format("{} evaluate error: {}", Kind(), *error));
  }
  const std::span<const std::string> names = ParameterNames();
  if (values.size() != names.size()) {
    throw std::invalid_argument(MissingArgumentMessage(fmt::format(
        "Incorrect parameters count passed: {} but need {}", values.size(), names.size())));
  }
  // Names the text does not use are passed over: with names a and b, values 3 and 5 and the text
  // «b * 2», only b is set and the result is 10.
  for (size_t i = 0; i < names.size(); ++i) {
    const auto found = e->Parameters.find(names[i]);
    if (found != e->Parameters.end()) found->second->Set(values[i]);
  }
  return e->Value();
}

}  // namespace skerwind::InspectorExpressions
