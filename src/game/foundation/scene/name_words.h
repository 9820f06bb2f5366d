#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace skerwind {

/// Cuts at every space, so two in a row give an empty word.
inline std::vector<std::string> SplitAtSpaces(std::string_view name) {
  std::vector<std::string> words(1);
  for (const char c : name) {
    if (c == ' ') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

}  // namespace skerwind
