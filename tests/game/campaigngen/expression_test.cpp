/*
 * Pins down the language that conditions and formulas are written in, and the classes that hold
 * such formulas. Expression::Parse turns a text into a tree, whose named parameters are set before
 * Value computes it; ExpressionParser::Eval goes from text to number in one call. The later tests
 * use wrappers that keep the text, parse it when first evaluated and match values to declared
 * names by position. Their errors surface at evaluation, not when the text is assigned. A
 * serialised formula reads a changed text again, while an asset keeps its first tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/campaigngen/expressions/expression.h"
#include "game/campaigngen/expressions/expression_object.h"
#include "game/campaigngen/expressions/expression_serialized.h"

namespace skerwind::InspectorExpressions {
namespace {

// Tests compare these with the whole message, so they must match the parser's letter for letter.
constexpr char kUnexpectedEnd[] = "Reached unexpected end within the parsing tree";
constexpr char kBracketNotClosed[] = "Bracket not closed!";
constexpr char kBadToken[] = "Can't parse substitude token";

// The order of the members matters: they are initialised from top to bottom, and Parse needs both
// tables filled.
struct Parsed {
  Consts consts = Utils::BaseConstants();
  Funcs funcs = Utils::BaseFunctions();
  std::shared_ptr<Expression> expression;

  explicit Parsed(std::string_view text) : expression(Expression::Parse(text, consts, funcs)) {}
  // The name must occur in the text. A value stays in the tree until it is set again, so a test
  // can change one parameter and keep the rest.
  Parsed& Set(const std::string& name, double value) {
    expression->Parameters.at(name)->Set(value);
    return *this;
  }
  double Value() const { return expression->Value(); }
};

// Catches parse errors alone; an exception of another type goes through and fails the test.
std::string ParseError(std::string_view text) {
  try {
    Parsed parsed(text);
  } catch (const ExpressionParser::ParseException& error) {
    return error.what();
  }
  return "no error";
}

// Powers bind before a leading minus, so -2 ^ 2 is -(2 ^ 2), and they group from the right: 2 ^ (3
// ^ 2) = 512. Minus and division group from the left. A sign after an operator needs brackets: 2 *
// (-3) is -6, but 2 / -3 comes out as 2 - 3 = -1. A leading ! takes the whole sum behind it away
// from 1, so !1 + 1 is 1 - 2, while a trailing one changes nothing.
TEST(ExpressionLanguage, EvaluatesByItsOwnOrderOfBinding) {
  // What counts as true depends on the operator: 0.5 is enough for &&, but not for || or ?, which
  // want 1. A bare list gives its first value, f_min of a single value gives 0, and halves round
  // to the even neighbour.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1 + 2 * 3", 7},
      {"-2 ^ 2", -4},
      {"2 * (-3)", -6},
      {"2 / -3", -1},
      {"1e3", 1000},
      {"10 - 4 - 3", 3},
      {"8 / 2 / 2", 2},
      {"2 ^ 3 ^ 2", 512},
      {"7 % 4", 3},
      {"-7 % 4", -3},
      {"0.5 && 1", 1},
      {"0.5 || 0", 0},
      {"1 || 0 && 0", 0},
      {"0.5 ? 1 : 2", 2},
      {"1 ? 2 : 0 ? 3 : 4", 2},
      {"0 ? 2 : 0 ? 3 : 4", 4},
      {"!1 + 1", -1},
      {"3!", 3},
      {"3 >= 2", 1},
      {"2 <= 3", 1},
      {"2 < 3", 1},
      {"3 > -1", 1},
      {"2 == 2", 1},
      {"2 != 2", 0},
      {"f_min(3)", 0},
      {"f_sqrt 16", 4},
      {"f_round(2.5)", 2},
      {"f_round(3.5)", 4},
      {"f_round(-2.5)", -2},
      {"f_clamp(5, 0, 3)", 3},
      {"f_clamp01(-1)", 0},
      {"k_pi", std::numbers::pi},
      {"k_pix", std::numbers::pi},
      {"2(3)", 3},
      {"(1)(2)", 1},
      {"1, 2", 1},
      {"(1, 2) + 3", 4},
      {"true + true", 2},
      {"1 + + 2", 3},
      {"f_atan2(1, 0)", std::numbers::pi / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ExpressionParser::Eval(c.text), c.value);
  }
}

TEST(ExpressionLanguage, FailsWithTheMessageOfWhatIsWrong) {
  // A sign straight after * or e fails, though 2 * (-3) and 1e3 are read. A choice may nest after
  // the colon, as above, but not before it. Empty brackets give the same message as open ones,
  // even behind a function name.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"2 * -3", kUnexpectedEnd},
      {"1e-3", kUnexpectedEnd},
      {"a ? b ? c : d : e", kUnexpectedEnd},
      {"()", kBracketNotClosed},
      {"(1", kBracketNotClosed},
      {"f_rnd()", kBracketNotClosed},
      {"a * * b", kUnexpectedEnd},
      {"f_sqrt", kUnexpectedEnd},
      {"1)", kUnexpectedEnd},
      {"a b", kUnexpectedEnd},
      // A marker typed by hand: a group number that no group has, or none at all.
      {"\u00A49;", kBadToken},
      {"\u00A4x;", kBadToken},
      {"\u00A4;", kUnexpectedEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseError(c.text), c.error);
  }
}

TEST(ExpressionLanguage, ReadsLogicLooserThanItLooks) {
  // «a || b && c» is (a || b) && c, and «!a + b» is !(a + b).
  Parsed logic("a || b && c");
  // The usual reading, a || (b && c), would give 1 here.
  EXPECT_EQ(logic.Set("a", 1).Set("b", 0).Set("c", 0).Value(), 0);
  EXPECT_EQ(logic.Set("c", 1).Value(), 1);
  Parsed negation("!a + b");
  EXPECT_EQ(negation.Set("a", 1).Set("b", 1).Value(), -1);
  EXPECT_EQ(Parsed("a!").expression->Parameters.size(), 1u);
}

TEST(ExpressionLanguage, SharesOneParameterPerNameInOrderOfFirstUse) {
  Parsed parsed("b * a + b");
  ASSERT_EQ(parsed.expression->Parameters.size(), 2u);
  EXPECT_EQ(parsed.expression->Parameters.begin()->first, "b");
  // 3 * 2 + 3 = 9: one Set reaches both places where b stands.
  EXPECT_EQ(parsed.Set("a", 2).Set("b", 3).Value(), 9);
  // A longer name is not cut down to a function that it begins with, whereas k_pix above is read
  // as k_pi. Case counts too: "true" is a constant, "True" a parameter.
  EXPECT_EQ(Parsed("f_sqrtx").expression->Parameters.begin()->first, "f_sqrtx");
  EXPECT_EQ(Parsed("True").expression->Parameters.begin()->first, "True");
}

TEST(ExpressionLanguage, PrintsItsTree) {
  // In sums and products a parameter prints with its current value, 0 until set, and nested sums
  // are drawn into one. Comparisons print the values of their sides instead, so x > 1 becomes 0>1.
  // A leading / prints as one over its operand.
  EXPECT_EQ(Parsed("3 >= 2").expression->ToString(), "( 3>=2 )");
  EXPECT_EQ(Parsed("(a + b) + c").expression->ToString(), "( a[0] + b[0] + c[0] )");
  EXPECT_EQ(Parsed("/x").expression->ToString(), "( ( 1/x[0] ) )");
  EXPECT_EQ(Parsed("x > 1 && f_max(a, b) == 2 ? k_pi : 0").expression->ToString(),
            "( ( ( 0>1 ) && ( 0==2 ) ) ? k_pi : 0 )");
}

TEST(ExpressionLanguage, ListsGiveTheirValuesAndCallsTheirRanges) {
  Parsed list("1, 2");
  EXPECT_EQ(list.expression->MultiValue(), (std::vector<double>{1, 2}));
  // A single number is no list and gives no value at all, not a list of one.
  EXPECT_FALSE(Parsed("1").expression->MultiValue());
  // Results are random, so each range is tried many times. One argument is an upper bound above 0,
  // two are both bounds, and the upper one is never reached.
  for (int i = 0; i < 50; ++i) {
    const double one = ExpressionParser::Eval("f_rnd(10)");
    const double two = ExpressionParser::Eval("f_rnd(2, 4)");
    EXPECT_TRUE(one >= 0 && one < 10) << one;
    EXPECT_TRUE(two >= 2 && two < 4) << two;
  }
  Parsed call("a - b");
  const std::vector<std::string> names{"b", "a", "missing"};
  // Values are matched by the order of `names`, not by first use in the text: b is 1 and a is 5,
  // so 5 - 1 = 4. A name that the text lacks is allowed, and its value is ignored.
  const auto delegate = call.expression->ToDelegate(names);
  EXPECT_EQ(delegate(std::vector<double>{1, 5, 9}), 4);
}

TEST(ExpressionLanguage, KeepsIeeeResultsAsValues) {
  EXPECT_TRUE(std::isinf(ExpressionParser::Eval("1 / 0")));
  EXPECT_TRUE(std::isnan(ExpressionParser::Eval("f_sqrt(0 - 1)")));
  EXPECT_EQ(ExpressionParser::Eval("f_sqrt(0 - 1) != f_sqrt(0 - 1)"), 1);
  // f_min passes NaN on, unlike std::fmin, which would return the 1.
  EXPECT_TRUE(std::isnan(ExpressionParser::Eval("f_min(f_ln(0 - 1), 1)")));
}

TEST(ExpressionLanguage, RollsDiceThatCodeBuilds) {
  const auto number = [](double value) { return std::make_shared<Number>(value); };
  // 2.5 dice count as 3 and 6.9 sides as 6, so a roll lies from 3 to 18. The printed form keeps
  // the numbers as given.
  OperationDiceRoll three(number(2.5), number(6.9));
  EXPECT_EQ(three.ToString(), "( 2.5@6.9 )");
  for (int i = 0; i < 30; ++i) {
    const double roll = three.Value();
    EXPECT_TRUE(roll >= 3 && roll <= 18) << roll;
  }
  OperationZeroBiasRoll zero(number(4), number(1));
  // A zero-based die with one side can only show 0, however many are rolled.
  EXPECT_EQ(zero.Value(), 0);
  EXPECT_EQ(zero.ToString(), "( 4#1 )");
  EXPECT_EQ(OperationDiceRoll(number(NAN), number(6)).Value(), 0);
}

// kParameters gives the order in which values are passed. Number lets tests hand over any count of
// values, which Evaluate cannot.
struct OneParameter : ExpressionSerializedOf<OneParameter> {
  static constexpr std::array kParameters{"A"};
  bool Evaluate(float A) { return EvaluateBool(std::array<double, 1>{A}); }
  static constexpr auto kEvaluator = &OneParameter::Evaluate;

  float Number(std::span<const double> values) { return EvaluateFloat(values); }
};

std::string EvaluationError(OneParameter& formula, std::span<const double> values) {
  try {
    formula.Number(values);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

TEST(SerialisedExpression, HoldsOnlyForExactlyOne) {
  OneParameter condition;
  condition.expression = "A > 2";
  EXPECT_TRUE(condition.Evaluate(3));
  EXPECT_FALSE(condition.Evaluate(2));
  condition.expression = "A";
  EXPECT_TRUE(condition.Evaluate(1));
  // A result near 1 or above it is not true, unlike in C++, where any number but 0 would be.
  EXPECT_FALSE(condition.Evaluate(0.99f));
  EXPECT_FALSE(condition.Evaluate(2));
  condition.expression = "3 > 1";
  EXPECT_TRUE(condition.Evaluate(0));
}

TEST(SerialisedExpression, ReportsAnUndeclaredNameOnlyAtTheFirstEvaluation) {
  OneParameter condition;
  condition.expression = "B > 1";
  // Assigning the text raised nothing; the unknown B is noticed only here. The error comes once:
  // the next evaluation of the same text just gives false.
  const std::string error = EvaluationError(condition, std::array<double, 1>{5});
  EXPECT_TRUE(error.starts_with("LogicExpression evaluate error: Argument cannot be null.\n"))
      << error;
  EXPECT_TRUE(error.ends_with("B not found in Available parameters")) << error;
  EXPECT_FALSE(condition.Evaluate(5));
}

TEST(SerialisedExpression, ChecksTheTextAndTheCountOfValues) {
  OneParameter formula;
  EXPECT_TRUE(
      EvaluationError(formula, std::array<double, 1>{1}).ends_with("Expression is not set"));
  formula.expression = "A * 2";
  // A wrong count does no lasting harm: with one value the same formula gives 4 * 2 = 8. The text
  // that follows is parsed afresh and gives 12.
  EXPECT_TRUE(EvaluationError(formula, std::array<double, 2>{1, 2})
                  .ends_with("Incorrect parameters count passed: 2 but need 1"));
  EXPECT_EQ(formula.Number(std::array<double, 1>{4}), 8);
  formula.expression = "A * 3";
  EXPECT_EQ(formula.Number(std::array<double, 1>{4}), 12);
  formula.expression = "(A";
  // TryParseExpression hands the message back instead of throwing it, and gives nullopt for a text
  // that parses.
  EXPECT_EQ(formula.TryParseExpression(), "Bracket not closed!");
  formula.expression = "A + 1";
  EXPECT_EQ(formula.TryParseExpression(), std::nullopt);
  EXPECT_EQ(std::vector(formula.ParameterNames().begin(), formula.ParameterNames().end()),
            std::vector<std::string>{"A"});
  EXPECT_TRUE(formula.ParameterWarnings().empty());
}

// The asset kinds: an instance evaluator for the one, a static one for the other.
struct Threshold : LogicExpressionObject<Threshold> {
  static constexpr std::array kParameters{"A"};
  // The asset's Evaluate gives a number, so the condition itself has to compare it with exactly 1.
  bool Holds(float A) { return Evaluate(std::array<double, 1>{A}) == 1.0; }
  static constexpr auto kEvaluator = &Threshold::Holds;
};

struct Scaled : MathExpressionObject<Scaled> {
  static constexpr std::array kParameters{"x", "label"};
  static double Of(double x, const std::string& label) { return x + label.size(); }
  static constexpr auto kEvaluator = &Scaled::Of;
};

std::string ObjectError(ExpressionObjectOf<Scaled>& formula, std::span<const double> values) {
  try {
    formula.Evaluate(values);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

TEST(ExpressionAsset, ParsesOnceAndNamesItsKindInErrors) {
  Threshold threshold;
  threshold.expression = "A > 2";
  EXPECT_TRUE(threshold.Holds(3));
  EXPECT_FALSE(threshold.Holds(2));
  // The tree is kept: a later text is not read again.
  threshold.expression = "A > 10";
  EXPECT_TRUE(threshold.Holds(3));

  Scaled scaled;
  EXPECT_EQ(std::vector(scaled.ParameterNames().begin(), scaled.ParameterNames().end()),
            (std::vector<std::string>{"x", "label"}));
  // Only `label` is warned about: the evaluator takes it as a string, while formulas work on
  // numbers.
  EXPECT_EQ(std::vector(scaled.ParameterWarnings().begin(), scaled.ParameterWarnings().end()),
            std::vector<std::string>{"label"});
  // This holds although no text is set yet, so it does not promise that Evaluate will succeed.
  EXPECT_TRUE(scaled.IsValid());
  const std::string missing = ObjectError(scaled, std::array<double, 2>{1, 2});
  EXPECT_TRUE(missing.starts_with("MathExpression evaluate error: Argument cannot be null.\n"))
      << missing;
  EXPECT_TRUE(missing.ends_with("Expression is not set")) << missing;

  // Only a text never written is "not set"; an empty one goes to the parser.
  scaled.expression = "";
  EXPECT_FALSE(ObjectError(scaled, std::array<double, 2>{1, 2}).ends_with("Expression is not set"));

  Scaled named;
  named.expression = "y * 2";
  EXPECT_TRUE(ObjectError(named, std::array<double, 2>{1, 2})
                  .ends_with("y not found in Available parameters"));
  // As with the serialised kind, the unknown name throws only once; after that the formula gives
  // 0.
  EXPECT_EQ(named.Evaluate(std::array<double, 2>{1, 2}), 0);

  Scaled counted;
  counted.expression = "x * 2";
  // The count is checked against the declared names, not the ones in use: `label` needs a value
  // although the text reads only x.
  EXPECT_TRUE(ObjectError(counted, std::array<double, 1>{1})
                  .ends_with("Incorrect parameters count passed: 1 but need 2"));
  EXPECT_EQ(counted.Evaluate(std::array<double, 2>{4, 0}), 8);
}

}  // namespace
}  // namespace skerwind::InspectorExpressions
