/*
 * Builds a JSON object's members as comma-joined text and prints it as one flushed line.
 */
#include "lab/json_line.h"

namespace lab {

JsonLine& JsonLine::AddRaw(std::string_view key, std::string_view json) {
  members += fmt::format("{}{}:{}", members.empty() ? "" : ",", Quote(key), json);
  return *this;
}

void JsonLine::Print() const {
  fmt::print("{}\n", Text());
  std::fflush(stdout);
}

std::string JsonLine::Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += uint8_t(c) < ' ' ? fmt::format("\\u{:04x}", int(c)) : std::string(1, c);
  }
  return quoted + '"';
}

}  // namespace lab
