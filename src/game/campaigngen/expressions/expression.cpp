/*
 * Parses formula text into a tree of nodes and computes numbers from it, with truth values as 1
 * and 0. Bracket groups are first cut out and stored under numbered tokens, so the splitter sees
 * only the operators of one level; it splits at the loosest one, parses the pieces the same way
 * and ends at leaves such as function calls, stored groups, numbers and parameters. The parser
 * gathers the parameters in the expression as it meets them. A caller then sets their values by
 * position and evaluates the tree, as often as needed without parsing again.
 */
#include "game/campaigngen/expressions/expression.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"

namespace skerwind::InspectorExpressions {
namespace {

/// Marks a cut-out bracket group: the marker, the group's number and ";".
constexpr std::string_view kToken = "\u00A4";
constexpr std::string_view kSection = "\u00A7";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kIdentifierStart = "abcdefghijklmnopqrstuvwxyz$";
constexpr std::string_view kIdentifierRest = "abcdefghijklmnopqrstuvwxyz$_0123456789";

constexpr char kBracketNotClosed[] = "Bracket not closed!";
constexpr char kBadToken[] = "Can't parse substitude token";
constexpr char kUnexpectedEnd[] = "Reached unexpected end within the parsing tree";

using ParseException = ExpressionParser::ParseException;

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(kWhiteSpace) == std::string_view::npos;
}

// Empty pieces are kept, so n separators give n + 1 pieces: "-3" split at "-" gives "" and "3".
// `ParseWrapped` relies on this to tell a leading sign.
std::vector<std::string> SplitAll(const std::string& text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t found; (found = text.find(separator, start)) != std::string::npos;) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Splits at the first separator, which must be present: callers test for it before they come here.
std::pair<std::string, std::string> SplitStringInTwo(const std::string& text,
                                                     std::string_view separator) {
  const size_t found = text.find(separator);
  return {text.substr(0, found), text.substr(found + separator.size())};
}

/// Whether the character that starts `text`, lower-cased, is one of `allowed` or the section sign.
bool StartsWithOneOf(std::string_view text, std::string_view allowed) {
  if (text.empty()) return false;
  if (text.starts_with(kSection)) return true;
  const unsigned char first = static_cast<unsigned char>(text.front());
  if (first >= 0x80) return false;
  return allowed.find(static_cast<char>(std::tolower(first))) != std::string_view::npos;
}

/// Where `position` lies counted in characters rather than bytes: the marker is one character.
size_t CharactersBefore(std::string_view text, size_t position) {
  // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). In the token for
  // group 0 the ";" is at byte 3 but after 2 characters.
  return static_cast<size_t>(std::ranges::count_if(text.substr(0, position), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string JoinTexts(const Nodes& nodes, std::string_view separator) {
  std::string joined;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) joined += separator;
    joined += nodes[i]->ToString();
  }
  return joined;
}

std::string Grouped(const Nodes& nodes, std::string_view separator) {
  return "( " + JoinTexts(nodes, separator) + " )";
}

// A missing argument reads as 0, so `f_max` of -3 alone gives 0.
double Argument(std::span<const double> arguments, size_t index) {
  return index < arguments.size() ? arguments[index] : 0;
}

/// Rolls from `lowest` to faces - 1 + `lowest`, ceil(count) times.
int RollSum(RandomGenerator& generator, double count, double faces, int lowest) {
  // A count of 2.1 makes 3 rolls; the negated test below also turns a NaN count into 0.
  const double rolls = std::ceil(count);
  if (!(rolls > 0)) return 0;
  const int top = static_cast<int>(faces);
  int sum = 0;
  for (double i = 0; i < rolls; ++i) sum += generator.Range(lowest, top + lowest);
  return sum;
}

int TickCount() {
  using namespace std::chrono;
  return static_cast<int>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

RandomGenerator& DiceGenerator() {
  static RandomGenerator generator(TickCount());
  return generator;
}

RandomGenerator& ZeroBiasGenerator() {
  static RandomGenerator generator(TickCount());
  return generator;
}

}  // namespace

std::string NumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{:.15g}", value);
}

bool Parameter::BoolValue() {
  if (m_Value == 1) return true;
  if (m_Value == 0) return false;
  Log::Warning("Parameter {} has value {} but is being parsed as a bool", Name,
               NumberText(m_Value));
  // Only values other than 0 and 1 get here: 0.7 counts as true, while 0.5 and NaN count as false.
  return m_Value > 0.5;
}

// Takes over the terms of a nested sum instead of the sum itself. One level is enough, since a
// nested sum was flattened when it was built: (a + b) + c holds three terms.
OperationSum::OperationSum(const Nodes& values) {
  for (const Node& value : values) {
    if (const auto* sum = dynamic_cast<const OperationSum*>(value.get())) {
      m_Values.insert(m_Values.end(), sum->m_Values.begin(), sum->m_Values.end());
    } else {
      m_Values.push_back(value);
    }
  }
}

double OperationSum::Value() {
  double sum = 0;
  for (const Node& value : m_Values) sum += value->Value();
  return sum;
}

std::string OperationSum::ToString() { return Grouped(m_Values, " + "); }

double OperationProduct::Value() {
  double product = 1;
  for (const Node& value : m_Values) product *= value->Value();
  return product;
}

std::string OperationProduct::ToString() { return Grouped(m_Values, " * "); }

double OperationPower::Value() { return std::pow(m_Value->Value(), m_Power->Value()); }

std::string OperationPower::ToString() {
  return "( " + m_Value->ToString() + "^" + m_Power->ToString() + " )";
}

double OperationModulo::Value() { return std::fmod(value0->Value(), value1->Value()); }

std::string OperationModulo::ToString() {
  return "( " + value0->ToString() + " % " + value1->ToString() + " )";
}

double OperationAnd::Value() {
  for (const Node& value : m_Values) {
    if (value->Value() == 0) return 0;
  }
  return 1;
}

std::string OperationAnd::ToString() { return Grouped(m_Values, " && "); }

// Only an exact 1 counts as true, as in `OperationIf`, whereas `OperationAnd` accepts anything but
// 0: 2 || 0 gives 0, and 2 && 1 gives 1. Both stop at the first operand that decides the result.
double OperationOr::Value() {
  for (const Node& value : m_Values) {
    if (value->Value() == 1) return 1;
  }
  return 0;
}

std::string OperationOr::ToString() { return Grouped(m_Values, " || "); }

std::string Comparison::ToString() {
  // Prints the operands' current values, unlike the sums and products above, which print their
  // parts. This evaluates them, so a random operand is drawn anew and may differ from the one last
  // compared.
  const std::string left = NumberText(value0->Value());
  const std::string right = NumberText(value1->Value());
  return "( " + left + std::string(sign) + right + " )";
}

// Evaluates just the chosen branch, so random draws in the other do not happen. The condition
// holds only at exactly 1.
double OperationIf::Value() { return condition->Value() == 1 ? ifTrue->Value() : ifFalse->Value(); }

std::string OperationIf::ToString() {
  return "( " + condition->ToString() + " ? " + ifTrue->ToString() + " : " + ifFalse->ToString() +
         " )";
}

std::string MultiParameterList::ToString() { return JoinTexts(m_Values, ", "); }

double CustomFunction::Value() {
  if (!m_Params) return m_Delegate({});
  std::vector<double> arguments;
  arguments.reserve(m_Params->size());
  for (const Node& param : *m_Params) arguments.push_back(param->Value());
  return m_Delegate(arguments);
}

std::string CustomFunction::ToString() {
  if (!m_Params) return m_Name;
  return m_Name + "( " + JoinTexts(*m_Params, ", ") + " )";
}

double DiceNode::Value() {
  // The count is computed before the call because C++ does not fix the order in which arguments
  // are evaluated, and nested dice could otherwise draw from the stream in either order.
  const double count = m_DiceCount->Value();
  return RollSum(Generator(), count, m_DiceFaces->Value(), lowest);
}

std::string DiceNode::ToString() {
  return "( " + m_DiceCount->ToString() + std::string(sign) + m_DiceFaces->ToString() + " )";
}

OperationDiceRoll::OperationDiceRoll(Node count, Node faces)
    : DiceNode(std::move(count), std::move(faces), 1, Utils::kDiceNotationOperator) {}

RandomGenerator& OperationDiceRoll::Generator() { return DiceGenerator(); }

OperationZeroBiasRoll::OperationZeroBiasRoll(Node count, Node faces)
    : DiceNode(std::move(count), std::move(faces), 0, Utils::kZeroBiasNotationOperator) {}

RandomGenerator& OperationZeroBiasRoll::Generator() { return ZeroBiasGenerator(); }

std::shared_ptr<Expression> Expression::Parse(std::string_view text, Consts& consts, Funcs& funcs) {
  ExpressionParser parser(consts, funcs);
  return parser.EvaluateExpression(text);
}

// Only a comma list at the root has several values; for a single number the result is empty.
std::optional<std::vector<double>> Expression::MultiValue() {
  const auto* list = dynamic_cast<const MultiParameterList*>(ExpressionTree.get());
  if (!list) return std::nullopt;
  std::vector<double> values;
  values.reserve(list->m_Values.size());
  for (const Node& item : list->m_Values) values.push_back(item->Value());
  return values;
}

double Expression::Invoke(std::span<const double> values,
                          std::span<const std::shared_ptr<Parameter>> list) {
  // Values beyond the list are dropped, and parameters beyond the values keep what they were last
  // set to. The parameters belong to the expression, so every delegate made from it writes to the
  // same ones.
  for (size_t i = 0; i < std::min(values.size(), list.size()); ++i) {
    if (list[i]) list[i]->Set(values[i]);
  }
  return Value();
}

std::optional<std::vector<double>> Expression::InvokeMultiResult(
    std::span<const double> values, std::span<const std::shared_ptr<Parameter>> list) {
  for (size_t i = 0; i < std::min(values.size(), list.size()); ++i) {
    if (list[i]) list[i]->Set(values[i]);
  }
  return MultiValue();
}

std::vector<std::shared_ptr<Parameter>> Expression::Lookup(std::span<const std::string> names) {
  std::vector<std::shared_ptr<Parameter>> found;
  for (const std::string& name : names) {
    const auto entry = Parameters.find(name);
    // A name the formula does not use keeps its place as null, so that values still match by
    // position: for "index * 2" and the names height, width, index, only the third value is set.
    found.push_back(entry == Parameters.end() ? nullptr : entry->second);
  }
  return found;
}

// Names are looked up once, here. The delegate holds a bare `this`, so the expression must outlive
// it.
Expression::ExpressionDelegate Expression::ToDelegate(std::span<const std::string> names) {
  return
      [this, list = Lookup(names)](std::span<const double> values) { return Invoke(values, list); };
}

Expression::MultiResultDelegate Expression::ToMultiResultDelegate(
    std::span<const std::string> names) {
  return [this, list = Lookup(names)](std::span<const double> values) {
    return InvokeMultiResult(values, list);
  };
}

std::shared_ptr<Expression> ExpressionParser::EvaluateExpression(std::string_view text) {
  auto expression = std::make_shared<Expression>();
  // `ParseLeaf` registers the parameters it meets through this pointer, so it must be set before
  // the parse.
  Parameters = expression.get();
  expression->ExpressionTree = Parse(text);
  Parameters = nullptr;
  // Tokens index into the heap, so it can be emptied only once the whole tree is built.
  m_BracketHeap.clear();
  return expression;
}

double ExpressionParser::Eval(std::string_view text) {
  Consts consts = Utils::BaseConstants();
  Funcs funcs = Utils::BaseFunctions();
  ExpressionParser parser(consts, funcs);
  return parser.Evaluate(text);
}

void ExpressionParser::AddFunc(const std::string& name, FuncDelegate function) {
  m_Funcs.insert_or_assign(name, std::move(function));
}

void ExpressionParser::AddConst(const std::string& name, ConstDelegate constant) {
  m_Consts.insert_or_assign(name, std::move(constant));
}

Node ExpressionParser::Parse(std::string_view text) {
  return ParseSplits(SubstitudeBrackets(Trim(text)));
}

// Cuts out the outermost groups from left to right and leaves inner brackets in the stored text
// until that is parsed. "2*(a+(b-1))" becomes "2*", the marker and "0;", with "a+(b-1)" as group
// 0; parsing that group then stores "b-1" as group 1.
std::string ExpressionParser::SubstitudeBrackets(std::string text) {
  for (size_t open; (open = text.find('(')) != std::string::npos;) {
    // The partner is where the depth first comes back to 0.
    int depth = 0;
    size_t close = std::string::npos;
    for (size_t i = open; i < text.size(); ++i) {
      depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
      if (depth == 0) {
        close = i;
        break;
      }
    }
    // Empty brackets end in the same exception as unclosed ones.
    if (close == std::string::npos || close == open + 1) throw ParseException(kBracketNotClosed);
    const std::string token = fmt::format("{}{};", kToken, m_BracketHeap.size());
    m_BracketHeap.push_back(text.substr(open + 1, close - open - 1));
    text.replace(open, close - open + 1, token);
  }
  return text;
}

Nodes ExpressionParser::ParseEach(const std::vector<std::string>& pieces, bool dropBlank) {
  Nodes nodes;
  for (const std::string& piece : pieces) {
    if (dropBlank && IsBlank(piece)) continue;
    nodes.push_back(Parse(piece));
  }
  return nodes;
}

Nodes ExpressionParser::ParseWrapped(const std::vector<std::string>& pieces,
                                     const std::function<Node(Node)>& wrapLater) {
  Nodes nodes;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (IsBlank(pieces[i])) continue;
    Node node = Parse(pieces[i]);
    // The index counts blank pieces too, so in "-3" the 3 is piece 1 and gets wrapped, while in
    // "5-2" the 5 is piece 0 and stays as it is.
    nodes.push_back(i == 0 ? std::move(node) : wrapLater(std::move(node)));
  }
  return nodes;
}

// Tests for operators from the loosest to the tightest: the first one found splits the whole text
// and becomes the root, so the order of the tests is the precedence. Moving a test changes what
// existing formulas mean.
Node ExpressionParser::ParseSplits(const std::string& t) {
  const auto contains = [&](std::string_view part) { return t.find(part) != std::string::npos; };
  const auto splitInTwo = [&](std::string_view sign) {
    auto [left, right] = SplitStringInTwo(t, sign);
    Node a = Parse(left);
    return std::pair{std::move(a), Parse(right)};
  };
  const auto oneOr = [](Nodes nodes, auto make) -> Node {
    if (nodes.size() == 1) return nodes.front();
    return make(std::move(nodes));
  };

  if (contains(",")) return std::make_shared<MultiParameterList>(ParseEach(SplitAll(t, ","), true));
  const size_t question = t.find('?');
  const size_t colon = t.find(':');
  if (question != std::string::npos && colon != std::string::npos && question < colon) {
    const std::string condition = t.substr(0, question);
    // The first colon closes the true branch. A further condition can stand bare in the false
    // branch, but in the true branch it needs brackets.
    const auto [ifTrue, ifFalse] = SplitStringInTwo(t.substr(question + 1), ":");
    Node conditionNode = Parse(condition);
    Node trueNode = Parse(ifTrue);
    return std::make_shared<OperationIf>(std::move(conditionNode), std::move(trueNode),
                                         Parse(ifFalse));
  }
  // Splitting here first makes "||" bind tighter than "&&": 1 || 0 && 0 is read as (1 || 0) && 0
  // and gives 0.
  if (contains("&&")) {
    return oneOr(ParseEach(SplitAll(t, "&&"), true),
                 [](Nodes nodes) { return std::make_shared<OperationAnd>(std::move(nodes)); });
  }
  if (contains("||")) {
    return oneOr(ParseEach(SplitAll(t, "||"), true),
                 [](Nodes nodes) { return std::make_shared<OperationOr>(std::move(nodes)); });
  }
  if (contains("==")) {
    auto [a, b] = splitInTwo("==");
    return std::make_shared<OperationEqual>(a, b);
  }
  // Must come before the test for "!", which would split this sign as well.
  if (contains("!=")) {
    auto [a, b] = splitInTwo("!=");
    return std::make_shared<OperationNotEqual>(a, b);
  }
  // The two-character signs come before ">" and "<", which would otherwise match inside them.
  if (contains(">=")) {
    auto [a, b] = splitInTwo(">=");
    return std::make_shared<OperationGreaterOrEqual>(a, b);
  }
  if (contains("<=")) {
    auto [a, b] = splitInTwo("<=");
    return std::make_shared<OperationGreaterOrEqual>(b, a);
  }
  if (contains(">")) {
    auto [a, b] = splitInTwo(">");
    return std::make_shared<OperationGreater>(a, b);
  }
  if (contains("<")) {
    auto [a, b] = splitInTwo("<");
    return std::make_shared<OperationGreater>(b, a);
  }
  // A "!" that leaves more than one piece is no operator here; the text may still be a name.
  if (contains("!")) {
    // "!" is looser than the arithmetic signs: !a+b negates the whole sum.
    Nodes nodes = ParseWrapped(SplitAll(t, "!"), [](Node node) -> Node {
      return std::make_shared<OperationNot>(std::move(node));
    });
    if (nodes.size() == 1) return nodes.front();
    return ParseLeaf(t);
  }
  // "+" goes before "-" so that a minus reaches only its own term: 5-2+1 splits into 5-2 and 1 and
  // gives 4, where splitting at "-" first would give 5-(2+1) = 2.
  if (contains("+")) {
    return oneOr(ParseEach(SplitAll(t, "+"), true),
                 [](Nodes nodes) { return std::make_shared<OperationSum>(nodes); });
  }
  if (contains("-")) {
    Nodes nodes = ParseWrapped(SplitAll(t, "-"), [](Node node) -> Node {
      return std::make_shared<OperationNegate>(std::move(node));
    });
    return oneOr(std::move(nodes), [](Nodes list) { return std::make_shared<OperationSum>(list); });
  }
  // "*" goes before "/" for the same reason: 8/2*3 is 8/2 times 3 = 12. Blank pieces are kept
  // here, so a missing factor throws, while a missing term of a sum is skipped.
  if (contains("*")) return std::make_shared<OperationProduct>(ParseEach(SplitAll(t, "*"), false));
  if (contains("/")) {
    return std::make_shared<OperationProduct>(ParseWrapped(SplitAll(t, "/"), [](Node node) -> Node {
      return std::make_shared<OperationReciprocal>(std::move(node));
    }));
  }
  // Everything after the first sign goes to the right, so powers group from the right: 2^3^2 is
  // 2^9 = 512.
  if (contains("^")) {
    auto [a, b] = splitInTwo("^");
    return std::make_shared<OperationPower>(a, b);
  }
  // The last split, so "%" binds tightest: 2*7%4 is 2*(7%4) = 6.
  if (contains("%")) {
    auto [a, b] = splitInTwo("%");
    return std::make_shared<OperationModulo>(a, b);
  }
  return ParseLeaf(t);
}

Node ExpressionParser::ParseLeaf(const std::string& t) {
  for (const auto& [name, function] : m_Funcs) {
    if (!t.starts_with(name)) continue;
    const std::string_view rest = std::string_view(t).substr(name.size());
    // Keeps a short name from matching inside a longer one: in "f_clamp01" the text after
    // "f_clamp" starts with 0, so the search goes on.
    if (!rest.empty() && !StartWithDelimiter(rest)) continue;
    Node arguments = Parse(rest);
    Nodes params;
    if (const auto* list = dynamic_cast<const MultiParameterList*>(arguments.get())) {
      params = list->m_Values;
    } else {
      params.push_back(std::move(arguments));
    }
    return std::make_shared<CustomFunction>(std::move(params), function, name);
  }
  for (const auto& [name, constant] : m_Consts) {
    if (!t.starts_with(name)) continue;
    return std::make_shared<CustomFunction>(
        std::nullopt, [constant](std::span<const double>) { return constant(); }, name);
  }
  const size_t marker = t.find(kToken);
  const size_t end = t.find(';');
  if (marker != std::string::npos && end != std::string::npos && CharactersBefore(t, end) >= 2) {
    const size_t digits = marker + kToken.size();
    if (end < digits) throw ParseException(kBadToken);
    int index = -1;
    const auto [last, error] = std::from_chars(t.data() + digits, t.data() + end, index);
    if (error != std::errc() || last != t.data() + end || index < 0 ||
        index >= std::ssize(m_BracketHeap)) {
      throw ParseException(kBadToken);
    }
    // Copied because parsing the group may store more groups and move the strings in the heap.
    return Parse(std::string(m_BracketHeap[index]));
  }
  // Comes before the identifier test, which would take both words as parameters.
  if (t == "true") return std::make_shared<Number>(1);
  if (t == "false") return std::make_shared<Number>(0);
  double number = 0;
  const auto [last, error] =
      std::from_chars(t.data(), t.data() + t.size(), number, std::chars_format::general);
  if (!t.empty() && error == std::errc() && last == t.data() + t.size()) {
    return std::make_shared<Number>(number);
  }
  if (ValidIdentifier(t)) {
    // One `Parameter` for each name: in "a * a" both factors are the same node, so a single `Set`
    // reaches both.
    auto [entry, added] = Parameters->Parameters.try_emplace(t);
    if (added) entry->second = std::make_shared<Parameter>(t);
    return entry->second;
  }
  throw ParseException(kUnexpectedEnd);
}

bool ExpressionParser::StartWithDelimiter(std::string_view rest) const {
  return !StartsWithOneOf(rest, kIdentifierRest);
}

bool ExpressionParser::ValidIdentifier(const std::string& text) const {
  if (text.find(' ') != std::string::npos) return false;
  if (!StartsWithOneOf(text, kIdentifierStart)) return false;
  return !m_Consts.contains(text) && !m_Funcs.contains(text);
}

namespace Utils {

Consts BaseConstants() {
  return Consts{{"k_pi", [] { return std::numbers::pi; }}, {"k_e", [] { return std::numbers::e; }}};
}

Funcs BaseFunctions() {
  const auto unary = [](double (*function)(double)) -> FuncDelegate {
    return [function](std::span<const double> a) { return function(Argument(a, 0)); };
  };
  const auto first = [](std::span<const double> a) { return Argument(a, 0); };
  const auto second = [](std::span<const double> a) { return Argument(a, 1); };
  // A stream of its own for each table, as the language promises; seeded from the clock.
  auto generator = std::make_shared<RandomGenerator>(TickCount());
  Funcs funcs;
  funcs.try_emplace("f_sqrt", unary([](double x) { return std::sqrt(x); }));
  funcs.try_emplace("f_abs", unary([](double x) { return std::abs(x); }));
  funcs.try_emplace("f_ln", unary([](double x) { return std::log(x); }));
  funcs.try_emplace("f_floor", unary([](double x) { return std::floor(x); }));
  funcs.try_emplace("f_ceiling", unary([](double x) { return std::ceil(x); }));
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  funcs.try_emplace("f_round", unary([](double x) { return std::nearbyint(x); }));
  funcs.try_emplace("f_sin", unary([](double x) { return std::sin(x); }));
  funcs.try_emplace("f_cos", unary([](double x) { return std::cos(x); }));
  funcs.try_emplace("f_tan", unary([](double x) { return std::tan(x); }));
  funcs.try_emplace("f_asin", unary([](double x) { return std::asin(x); }));
  funcs.try_emplace("f_acos", unary([](double x) { return std::acos(x); }));
  funcs.try_emplace("f_atan", unary([](double x) { return std::atan(x); }));
  funcs.try_emplace("f_atan2", FuncDelegate([=](std::span<const double> a) {
                      return std::atan2(first(a), second(a));
                    }));
  funcs.try_emplace("f_min", FuncDelegate([=](std::span<const double> a) {
                      const double x = first(a), y = second(a);
                      // The NaN test is needed because `std::min` returns x when either is NaN,
                      // which would hide a NaN in y.
                      return std::isnan(x) || std::isnan(y) ? NAN : std::min(x, y);
                    }));
  funcs.try_emplace("f_max", FuncDelegate([=](std::span<const double> a) {
                      const double x = first(a), y = second(a);
                      return std::isnan(x) || std::isnan(y) ? NAN : std::max(x, y);
                    }));
  funcs.try_emplace("f_clamp", FuncDelegate([=](std::span<const double> a) {
                      // The upper bound is applied last and wins if the bounds cross: 5 between 8
                      // and 2 gives 2.
                      return std::min(std::max(first(a), second(a)), Argument(a, 2));
                    }));
  funcs.try_emplace("f_clamp01", FuncDelegate([=](std::span<const double> a) {
                      return std::min(std::max(first(a), 0.0), 1.0);
                    }));
  funcs.try_emplace("f_rnd", FuncDelegate([generator](std::span<const double> a) {
                      // Below 1, as the language promises: 24 bits over 2^24.
                      const double r = (generator->NextBits() >> 8) / 16777216.0;
                      // Two arguments are a range, 2 and 5 giving from 2 to below 5; a single one
                      // is the far end of a range from 0.
                      if (a.size() == 2) return a[0] + r * (a[1] - a[0]);
                      if (a.size() == 1) return r * a[0];
                      return r;
                    }));
  return funcs;
}

}  // namespace Utils
}  // namespace skerwind::InspectorExpressions
