#pragma once

#include <string>
#include <string_view>

namespace skerwind {

/// For identifiers, not for the player's texts: it changes the letters a to z and no others.
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c += 'A' - 'a';
  }
  return upper;
}

}  // namespace skerwind
