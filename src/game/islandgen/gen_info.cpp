/*
 * Renders a record as one line for logs: its label, then its mode's name.
 */
#include "game/islandgen/gen_info.h"

#include <fmt/format.h>

#include "engine/core/enum_names.h"

namespace skerwind {

std::string GenInfo::ToString() const {
  return fmt::format("GenInfo - {} ({})", text, EnumName(mode));
}

}  // namespace skerwind
