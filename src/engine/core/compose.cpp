/*
 * Turns a pattern with numbered holes into text. ComposeList copies the plain characters and hands
 * the inside of each hole to FillHole, which picks the argument, has FormatNumber write it if it
 * is a number, and pads the result. FormatNumber leaves G and X to the standard conversions and
 * rewrites F, N, P and D as pictures, which DrawSections and DrawPicture fill with the digits of a
 * Decimal. Malformed holes and unsuitable formats end in Fail.
 */
#include "engine/core/compose.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kDefaultDecimals = 2;
constexpr size_t kGroupSize = 3;

using Value = decltype(ComposeArgument::value);

// Everything after the leading spaces must be one number: "", "2x" and a value too large for an
// int give nothing.
std::optional<int> ParseInt(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

/// A number as decimal digits, so that rounding goes by what a reader sees: 0.digits × 10^point.
struct Decimal {
  // The minus is erased from the text, not the number negated, because the lowest int64_t has no
  // positive counterpart.
  explicit Decimal(int64_t number) : negative(number < 0), digits(std::to_string(number)) {
    if (negative) digits.erase(0, 1);
    point = digits.size();
  }

  // Scientific notation yields digits and magnitude together: 1234.5 is spelled 1.2345...e+03, so
  // the digits begin 12345 and the point is 3 + 1 = 4.
  Decimal(double number, int significant) : negative(number < 0) {
    const std::string text = fmt::format("{:.{}e}", std::abs(number), significant - 1);
    digits = text.substr(0, text.find('e'));
    std::erase(digits, '.');
    point = std::stoi(text.substr(text.find('e') + 1)) + 1;
  }

  bool IsZero() const { return digits.find_first_not_of('0') == digits.npos; }

  // Keeps the first point + decimals digits. For 0.995 at two decimals, the digits are 995 and the
  // point 0: the third digit rounds up, both nines fall away, and the empty rest becomes "1" with
  // point 1, which is 1.00. A negative count keeps nothing, which IsZero takes as zero.
  void RoundTo(int decimals) {
    const int kept = point + decimals;
    if (kept >= std::ssize(digits)) return;
    const bool up = kept >= 0 && digits[kept] >= '5';
    digits.resize(std::max(kept, 0));
    if (!up) return;
    while (digits.ends_with('9')) digits.pop_back();
    if (digits.empty()) {
      digits = "1";
      ++point;
    } else {
      ++digits.back();
    }
  }

  /// The digits at places `from` up to `to`, counted from the point.
  std::string Slice(int from, int to) const {
    // Places outside the stored digits read as zero, so RoundTo can drop nines without padding.
    std::string slice;
    for (int i = point + from; i < point + to; ++i) {
      slice += i >= 0 && i < std::ssize(digits) ? digits[i] : '0';
    }
    return slice;
  }

  bool negative;
  std::string digits;
  int point;
};

/// Writes the size of `number` as a picture such as "x #,0.0# %" says.
std::string DrawPicture(Decimal& number, std::string_view picture) {
  // Splits the picture into a literal prefix, the places and a literal suffix: "x #,0.0# %" gives
  // "x ", "#,0.0#" and " %".
  const size_t first = picture.find_first_of("0#.");
  if (first == picture.npos) return std::string(picture);
  const size_t end = std::min(picture.find_first_not_of("0#.,", first), picture.size());
  const std::string_view places = picture.substr(first, end - first);
  const std::string_view wholePlaces = places.substr(0, places.find('.'));
  const std::string_view decimalPlaces =
      places.substr(std::min(wholePlaces.size() + 1, places.size()));

  // Scaling comes before rounding, so that 0.256 in "0%" becomes 25.6 and then 26%.
  if (picture.find('%') != picture.npos) number.point += 2;
  number.RoundTo(decimalPlaces.size());

  const int leastWhole = std::ranges::count(wholePlaces, '0');
  // Each '0' before the point demands a digit, so 7 in "00" gives 07. A zero has no whole digits
  // of its own, and "#" leaves it blank.
  std::string whole = number.Slice(-std::max(leastWhole, number.IsZero() ? 0 : number.point), 0);
  if (wholePlaces.find(',') != wholePlaces.npos) {
    // Works from the right, so an insertion does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (size_t at = whole.size(); at > kGroupSize;) whole.insert(at -= kGroupSize, ",");
  }
  // A final zero goes only if its place is '#': in "0.0#", 1.5 loses the second decimal but 1
  // stays 1.0.
  std::string decimals = number.Slice(0, decimalPlaces.size());
  while (decimals.ends_with('0') && decimalPlaces[decimals.size() - 1] == '#') decimals.pop_back();
  return fmt::format("{}{}{}{}{}", picture.substr(0, first), whole, decimals.empty() ? "" : ".",
                     decimals, picture.substr(end));
}

/// The pictures are "positive;negative;zero", of which the last two may be left out.
std::string DrawSections(Decimal number, std::string_view pictures) {
  std::vector<std::string_view> sections;
  // The <= gives even an empty picture one section, so the first always exists.
  for (size_t start = 0; start <= pictures.size(); start += sections.back().size() + 1) {
    sections.push_back(pictures.substr(start, pictures.find(';', start) - start));
  }
  const bool signIsDrawn = number.negative && sections.size() > 1;
  const std::string text = DrawPicture(number, sections[signIsDrawn ? 1 : 0]);
  // Asked after drawing, because DrawPicture rounds this same number: -0.4 in "0" has become zero
  // and must not get a minus.
  if (number.IsZero()) return DrawPicture(number, sections[sections.size() > 2 ? 2 : 0]);
  return number.negative && !signIsDrawn ? "-" + text : text;
}

std::string FormatNumber(const Value& value, std::string_view format) {
  const int64_t* whole = std::get_if<int64_t>(&value);
  const float* single = std::get_if<float>(&value);
  const double number = whole ? *whole : single ? *single : std::get<double>(value);
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";

  // A float widened to double shows digits it never held; seven significant ones keep 0.1f at 0.1.
  const int significant = single ? kFloatDigits : kDoubleDigits;
  const Decimal decimal = whole ? Decimal(*whole) : Decimal(number, significant);
  if (format.empty()) format = "G";
  const std::optional<int> precision = ParseInt(format.substr(1));
  // A letter followed by anything but a number is a picture too, as in "x #,0".
  if (!std::isalpha(static_cast<unsigned char>(format[0])) || (format.size() > 1 && !precision)) {
    return DrawSections(decimal, format);
  }

  const auto zeros = [&](int unless) {
    return std::string(std::max(precision.value_or(unless), 0), '0');
  };
  switch (std::toupper(format[0])) {
    case 'G':
      if (whole) return std::to_string(*whole);
      // Comparing with zero also catches negative zero, which would print as -0.
      return fmt::format("{:.{}G}", number == 0 ? 0 : number, precision.value_or(significant));
    case 'F':
      return DrawSections(decimal, "0." + zeros(kDefaultDecimals));
    case 'N':
      return DrawSections(decimal, "#,0." + zeros(kDefaultDecimals));
    case 'P':
      return DrawSections(decimal, "#,0." + zeros(kDefaultDecimals) + " %");
    case 'D':
      if (whole) return DrawSections(decimal, precision > 0 ? zeros(1) : "0");
      break;
    case 'X':
      if (!whole) break;
      // A negative value that fits 32 bits is shown in 32, so -1 gives FFFFFFFF and not sixteen
      // digits.
      const uint64_t bits =
          *whole < 0 && *whole >= INT32_MIN ? static_cast<uint32_t>(*whole) : *whole;
      return format[0] == 'X' ? fmt::format("{:0{}X}", bits, precision.value_or(1))
                              : fmt::format("{:0{}x}", bits, precision.value_or(1));
  }
  Fail("the format \"{}\" does not suit the number {}", format, number);
}

std::string FillHole(std::string_view hole, std::span<const ComposeArgument> arguments) {
  const size_t colon = hole.find(':');
  // The format is cut off first, since it may hold commas itself: "1,6:#,0" means argument 1,
  // width 6 and format "#,0".
  const std::string_view head = hole.substr(0, colon);
  const size_t comma = head.find(',');
  const std::optional<int> index = ParseInt(head.substr(0, comma));
  const std::optional<int> width = comma == head.npos ? 0 : ParseInt(head.substr(comma + 1));
  if (!index || !width || *index < 0 || *index >= std::ssize(arguments)) {
    Fail("nothing fills {{{}}}", hole);
  }

  const Value& value = arguments[*index].value;
  const std::string text =
      std::holds_alternative<std::string>(value)
          ? std::get<std::string>(value)
          : FormatNumber(value, colon == hole.npos ? "" : hole.substr(colon + 1));
  // A negative width pads on the right, a positive one on the left; longer text is not cut.
  return *width < 0 ? fmt::format("{:<{}}", text, -*width) : fmt::format("{:>{}}", text, *width);
}

}  // namespace

std::string ComposeList(std::string_view pattern, std::span<const ComposeArgument> arguments) {
  std::string text;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c != '{' && c != '}') {
      text += c;
    } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
      // Steps over the first brace of the pair, and the loop over the second.
      text += pattern[at++];
    } else {
      const size_t close = pattern.find('}', at);
      if (c == '}' || close == pattern.npos) Fail("a brace has no partner in \"{}\"", pattern);
      text += FillHole(pattern.substr(at + 1, close - at - 1), arguments);
      at = close;
    }
  }
  return text;
}

}  // namespace engine
