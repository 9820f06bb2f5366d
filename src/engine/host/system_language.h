#pragma once

#include <string>

namespace engine {

/// The language that the user reads, as a locale name without its encoding: "pt_BR", "de". Empty
/// when the machine does not say.
std::string SystemLanguage();

}  // namespace engine
