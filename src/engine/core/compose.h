#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/enum_names.h"

namespace engine {

/// One value for `Compose`: a bool, a number, an enum or a text.
struct ComposeArgument {
  template <class T>
  ComposeArgument(const T& argument) {
    if constexpr (std::is_same_v<T, bool>) {
      value = std::string(argument ? "True" : "False");
    } else if constexpr (std::is_enum_v<T>) {
      value = EnumName(argument);
    } else if constexpr (std::is_integral_v<T>) {
      value = static_cast<int64_t>(argument);
    } else if constexpr (std::is_floating_point_v<T>) {
      value = argument;
    } else {
      value = std::string(argument);
    }
  }

  std::variant<int64_t, float, double, std::string> value;
};

std::string ComposeList(std::string_view pattern, std::span<const ComposeArgument> arguments);

/// Fills in a pattern that is only known at run time, such as a translated text. It never depends
/// on the locale, and throws on a malformed pattern or a missing argument.
///
/// A hole is "{index[,width][:format]}", and "{{" and "}}" are braces. A number's format is one of
/// D, F, G, N, P and X with an optional precision, or a picture such as "00", "0.0#", "#,0", "0%"
/// or "+0;-0". Halves round away from zero.
template <class... Args>
std::string Compose(std::string_view pattern, const Args&... args) {
  const std::array<ComposeArgument, sizeof...(Args)> arguments{ComposeArgument(args)...};
  return ComposeList(pattern, arguments);
}

}  // namespace engine
