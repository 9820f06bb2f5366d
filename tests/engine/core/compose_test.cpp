/*
 * Checks Compose's patterns for numbers, alignment, booleans and enums against exact texts, then
 * that malformed patterns throw.
 */
#include "engine/core/compose.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Leaves 3 unnamed, so Tide(3) is written as its number.
enum class Tide : uint8_t { Ebb, Flood = 5 };

// Halves round away from zero by the decimal digits: 2.675f gives 2.68 although the float lies
// just below. A result of zero loses its minus.
TEST(Compose, FillsHolesWithoutALocale) {
  const std::pair<std::string, std::string> cases[] = {
      {Compose("{0:00}:{1:00}", 7, 123), "07:123"},
      {Compose("{0:D5} {1:X2} {2:x}", -42, 10, -1), "-00042 0A ffffffff"},
      {Compose("{2: 0.00}|{0:0.0#}|{1:#.#}", 1.5f, 0.25, 2.675f), " 2.68|1.5|.3"},
      {Compose("{0:F1} {1:F0} {2:N0}", 9.96f, -0.4f, 1234567), "10.0 0 1,234,567"},
      {Compose("{0:0%} {0:P0} {1:+0;-0} {2:+0;-0;even}", 0.125f, -3, 0), "13% 13 % -3 even"},
      {Compose("{0} {1} {2} {3}", 0.1f, 1.0f / 3, 1e10f, -0.0f), "0.1 0.3333333 1E+10 0"},
      {Compose("{{{0,4}}}{1,-3}|", "ab", 1), "{  ab}1  |"},
      {Compose("{0} {1} {2} {3}", true, Tide::Flood, Tide(3), NAN), "True Flood 3 NaN"},
  };
  for (const auto& [composed, expected] : cases) EXPECT_EQ(composed, expected);
}

// '{1}' is past the single argument, and D2 doesn't take a fraction.
TEST(Compose, RefusesAMalformedPattern) {
  for (const char* pattern : {"{", "}", "{0", "{1}", "{x}", "{-1}", "{0,}", "{0:D2}"}) {
    EXPECT_THROW(Compose(pattern, 1.5f), std::runtime_error) << pattern;
  }
}

}  // namespace
}  // namespace engine
