/*
 * Takes the first variable that is set and not empty, and cuts off encoding and modifier:
 * "de_DE.UTF-8" gives "de_DE".
 */
#include "engine/host/system_language.h"

#include <cstdlib>
#include <string_view>

namespace engine {

std::string SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string_view locale = value;
    return std::string(locale.substr(0, locale.find_first_of(".@")));
  }
  return {};
}

}  // namespace engine
