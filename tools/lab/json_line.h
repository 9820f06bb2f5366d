#pragma once

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>

namespace lab {

/// One JSON object on one line: `JsonLine().Add("seed", 7).Add("file", name).Print()`.
class JsonLine {
 public:
  JsonLine& Add(std::string_view key, std::string_view text) { return AddRaw(key, Quote(text)); }

  /// A number that is not finite becomes null.
  template <class Number>
    requires std::is_arithmetic_v<Number>
  JsonLine& Add(std::string_view key, Number number) {
    return AddRaw(key, std::isfinite(number) ? fmt::to_string(number) : "null");
  }

  /// `json` is a value that is already written out.
  JsonLine& AddRaw(std::string_view key, std::string_view json);

  std::string Text() const { return "{" + members + "}"; }
  void Print() const;

  static std::string Quote(std::string_view text);

 private:
  std::string members;
};

}  // namespace lab
