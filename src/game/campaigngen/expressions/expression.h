#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/ordered_map.h"
#include "engine/math/random.h"
#include "game/prelude.h"

/// The little language in which designers write conditions, priorities and costs as one line of
/// text. Every value is a double; comparisons and logic give 1 for true and 0 for false.
///
/// The parser does not tokenize. It cuts out bracket groups first, then splits the text at the
/// loosest operator it finds and parses the pieces again. Its order of binding, loosest first, is:
/// ",", "?:", "&&", "||", "==", "!=", ">=", "<=", ">", "<", "!", "+", "-", "*", "/", "^", "%", then
/// calls and leaves. That makes some things unusual, and designers rely on them:
///  - "&&" binds looser than "||", and "!" takes all the arithmetic after it: «!a + b» is !(a + b);
///  - a minus right after "*", "^" or "%" fails, and after "/" it subtracts: «2 / -3» is -1;
///  - text after a constant's name or around one bracket group is ignored: «2(3)» is 3;
///  - «0.5 && 1» is 1 but «0.5 || 0» is 0: "||" and "?" want exactly 1.
namespace skerwind::InspectorExpressions {

/// A node of a parsed tree.
class IValue {
 public:
  virtual ~IValue() = default;
  virtual double Value() = 0;
  virtual std::string ToString() = 0;
};

using Node = std::shared_ptr<IValue>;
using Nodes = std::vector<Node>;

/// The platform's default text of a double: general format, at most 15 significant digits.
std::string NumberText(double value);

class IBool {
 public:
  virtual ~IBool() = default;
  virtual bool BoolValue() = 0;
};

class Bool : public IValue, public IBool {
 public:
  explicit Bool(bool value) : m_Value(value) {}
  double Value() override { return m_Value ? 1 : 0; }
  bool BoolValue() override { return m_Value; }
  void SetBoolValue(bool value) { m_Value = value; }
  std::string ToString() override { return m_Value ? "True" : "False"; }

  bool m_Value;
};

class Number : public IValue {
 public:
  explicit Number(double value = 0) : m_Value(value) {}
  double Value() override { return m_Value; }
  std::string ToString() override { return NumberText(m_Value); }

  double m_Value;
};

/// A named leaf whose value the caller sets. One node serves every use of its name.
class Parameter : public Number, public IBool {
 public:
  explicit Parameter(std::string name) : Name(std::move(name)) {}
  void Set(double value) { m_Value = value; }
  /// 1 is true and 0 false; anything else is warned about and compared with 0.5.
  bool BoolValue() override;
  std::string ToString() override { return Name + "[" + NumberText(m_Value) + "]"; }

  std::string Name;
};

/// Flattens: a sum among its items gives its own items instead.
class OperationSum : public IValue {
 public:
  explicit OperationSum(const Nodes& values);
  double Value() override;
  std::string ToString() override;

  Nodes m_Values;
};

class OperationProduct : public IValue {
 public:
  explicit OperationProduct(Nodes values) : m_Values(std::move(values)) {}
  double Value() override;
  std::string ToString() override;

  Nodes m_Values;
};

class OperationNegate : public IValue {
 public:
  explicit OperationNegate(Node value) : m_Value(std::move(value)) {}
  double Value() override { return -m_Value->Value(); }
  std::string ToString() override { return "( -" + m_Value->ToString() + " )"; }

  Node m_Value;
};

class OperationReciprocal : public IValue {
 public:
  explicit OperationReciprocal(Node value) : m_Value(std::move(value)) {}
  double Value() override { return 1 / m_Value->Value(); }
  std::string ToString() override { return "( 1/" + m_Value->ToString() + " )"; }

  Node m_Value;
};

class OperationPower : public IValue {
 public:
  OperationPower(Node value, Node power) : m_Value(std::move(value)), m_Power(std::move(power)) {}
  double Value() override;
  std::string ToString() override;

  Node m_Value;
  Node m_Power;
};

/// The remainder takes the sign of the first operand.
class OperationModulo : public IValue {
 public:
  OperationModulo(Node a, Node b) : value0(std::move(a)), value1(std::move(b)) {}
  double Value() override;
  std::string ToString() override;

  Node value0;
  Node value1;
};

/// 0 at the first item that is 0, without looking further; else 1.
class OperationAnd : public IValue {
 public:
  explicit OperationAnd(Nodes values) : m_Values(std::move(values)) {}
  double Value() override;
  std::string ToString() override;

  Nodes m_Values;
};

/// 1 at the first item that is exactly 1, without looking further; else 0.
class OperationOr : public IValue {
 public:
  explicit OperationOr(Nodes values) : m_Values(std::move(values)) {}
  double Value() override;
  std::string ToString() override;

  Nodes m_Values;
};

class OperationNot : public IValue {
 public:
  explicit OperationNot(Node value) : m_Value(std::move(value)) {}
  double Value() override { return 1 - m_Value->Value(); }
  std::string ToString() override { return "( !" + m_Value->ToString() + " )"; }

  Node m_Value;
};

/// The comparisons print their operands' present values, not their trees.
class Comparison : public IValue {
 public:
  Comparison(Node a, Node b, std::string_view sign)
      : value0(std::move(a)), value1(std::move(b)), sign(sign) {}
  std::string ToString() override;

  Node value0;
  Node value1;

 private:
  std::string_view sign;
};

class OperationEqual : public Comparison {
 public:
  OperationEqual(Node a, Node b) : Comparison(std::move(a), std::move(b), "==") {}
  double Value() override { return value0->Value() == value1->Value() ? 1 : 0; }
};

/// 1 when either side is NaN.
class OperationNotEqual : public Comparison {
 public:
  OperationNotEqual(Node a, Node b) : Comparison(std::move(a), std::move(b), "!=") {}
  double Value() override { return value0->Value() == value1->Value() ? 0 : 1; }
};

class OperationGreater : public Comparison {
 public:
  OperationGreater(Node a, Node b) : Comparison(std::move(a), std::move(b), ">") {}
  double Value() override { return value0->Value() > value1->Value() ? 1 : 0; }
};

class OperationGreaterOrEqual : public Comparison {
 public:
  OperationGreaterOrEqual(Node a, Node b) : Comparison(std::move(a), std::move(b), ">=") {}
  double Value() override { return value0->Value() >= value1->Value() ? 1 : 0; }
};

/// Only the chosen branch is evaluated; the condition must be exactly 1 for the first.
class OperationIf : public IValue {
 public:
  OperationIf(Node condition, Node ifTrue, Node ifFalse)
      : condition(std::move(condition)), ifTrue(std::move(ifTrue)), ifFalse(std::move(ifFalse)) {}
  double Value() override;
  std::string ToString() override;

  Node condition;
  Node ifTrue;
  Node ifFalse;
};

/// A comma-separated list: a call's arguments. Alone, it is worth its first item.
class MultiParameterList : public IValue {
 public:
  explicit MultiParameterList(Nodes values) : m_Values(std::move(values)) {}
  double Value() override { return m_Values.empty() ? 0 : m_Values.front()->Value(); }
  std::string ToString() override;
  const Nodes& Parameters() const { return m_Values; }

  Nodes m_Values;
};

/// Arguments are read by position; the functions treat a missing one as 0.
using FuncDelegate = std::function<double(std::span<const double>)>;
using ConstDelegate = std::function<double()>;
using Funcs = OrderedMap<std::string, FuncDelegate>;
using Consts = OrderedMap<std::string, ConstDelegate>;

class CustomFunction : public IValue {
 public:
  /// Without parameters the function is called with no arguments at all.
  CustomFunction(std::optional<Nodes> params, FuncDelegate function, std::string name)
      : m_Params(std::move(params)), m_Delegate(std::move(function)), m_Name(std::move(name)) {}
  double Value() override;
  std::string ToString() override;

  std::optional<Nodes> m_Params;
  FuncDelegate m_Delegate;
  std::string m_Name;
};

/// The sum of ceil(count) rolls of whole numbers, from a stream of the node type's own that the
/// clock seeds. No rule of the language makes one; code can.
class DiceNode : public IValue {
 public:
  DiceNode(Node count, Node faces, int lowest, std::string_view sign)
      : m_DiceCount(std::move(count)), m_DiceFaces(std::move(faces)), lowest(lowest), sign(sign) {}
  double Value() override;
  std::string ToString() override;

  Node m_DiceCount;
  Node m_DiceFaces;

 protected:
  virtual RandomGenerator& Generator() = 0;

 private:
  int lowest;
  std::string_view sign;
};

/// Rolls of 1 to faces.
class OperationDiceRoll : public DiceNode {
 public:
  OperationDiceRoll(Node count, Node faces);

 protected:
  RandomGenerator& Generator() override;
};

/// Rolls of 0 to faces - 1.
class OperationZeroBiasRoll : public DiceNode {
 public:
  OperationZeroBiasRoll(Node count, Node faces);

 protected:
  RandomGenerator& Generator() override;
};

/// A parsed text with its named parameters.
class Expression : public IValue {
 public:
  using ExpressionDelegate = std::function<double(std::span<const double>)>;
  using MultiResultDelegate =
      std::function<std::optional<std::vector<double>>(std::span<const double>)>;

  /// Throws `ParseException`.
  static std::shared_ptr<Expression> Parse(std::string_view text, Consts& consts, Funcs& funcs);

  /// The whole tree is evaluated on every read.
  double Value() override { return ExpressionTree->Value(); }
  /// The values of a top-level list; none for anything else.
  std::optional<std::vector<double>> MultiValue();
  std::string ToString() override { return ExpressionTree->ToString(); }

  /// Binds values[i] to parameters[i] where that is given, over the shorter of the two.
  double Invoke(std::span<const double> values, std::span<const std::shared_ptr<Parameter>> list);
  std::optional<std::vector<double>> InvokeMultiResult(
      std::span<const double> values, std::span<const std::shared_ptr<Parameter>> list);
  /// Looks the names up once; an unknown name takes no value.
  ExpressionDelegate ToDelegate(std::span<const std::string> names);
  MultiResultDelegate ToMultiResultDelegate(std::span<const std::string> names);

  /// In order of first use.
  OrderedMap<std::string, std::shared_ptr<Parameter>> Parameters;
  Node ExpressionTree;

 private:
  std::vector<std::shared_ptr<Parameter>> Lookup(std::span<const std::string> names);
};

/// Turns one text into an `Expression`. The tables are used, not copied.
class ExpressionParser {
 public:
  struct ParseException : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  ExpressionParser(Consts& consts, Funcs& funcs) : m_Consts(consts), m_Funcs(funcs) {}

  std::shared_ptr<Expression> EvaluateExpression(std::string_view text);
  double Evaluate(std::string_view text) { return EvaluateExpression(text)->Value(); }
  /// Over the base constants and functions.
  static double Eval(std::string_view text);

  void AddFunc(const std::string& name, FuncDelegate function);
  void AddConst(const std::string& name, ConstDelegate constant);
  void RemoveFunc(const std::string& name) { m_Funcs.erase(name); }
  void RemoveConst(const std::string& name) { m_Consts.erase(name); }

 private:
  Node Parse(std::string_view text);
  Node ParseSplits(const std::string& text);
  Node ParseLeaf(const std::string& text);
  std::string SubstitudeBrackets(std::string text);
  Nodes ParseEach(const std::vector<std::string>& pieces, bool dropBlank);
  Nodes ParseWrapped(const std::vector<std::string>& pieces,
                     const std::function<Node(Node)>& wrapLater);
  bool StartWithDelimiter(std::string_view rest) const;
  bool ValidIdentifier(const std::string& text) const;

  std::vector<std::string> m_BracketHeap;
  Consts& m_Consts;
  Funcs& m_Funcs;
  Expression* Parameters = nullptr;  ///< The expression being built, only while it is.
};

namespace Utils {

inline constexpr std::string_view kDiceNotationOperator = "@";
inline constexpr std::string_view kZeroBiasNotationOperator = "#";

/// New tables on every call. "f_rnd" of each table draws from a stream of its own that is seeded
/// from the clock, so it never follows a campaign's seed.
Consts BaseConstants();
Funcs BaseFunctions();

}  // namespace Utils
}  // namespace skerwind::InspectorExpressions
